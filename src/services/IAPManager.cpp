/*
 * Keeps one skus callback in a slot of the Game reset layer; it may be empty, so test it before
 * calling.
 */
#include "services/IAPManager.h"

#include "engine/core/Resettable.h"

namespace {
IAPManager::SkusCallback& Slot() {
    static km::Resettable<IAPManager::SkusCallback> slot("IAPManager", km::ResetLayer::Game);
    return *slot;
}
}  // namespace

void IAPManager::SetOnSkusQueryRespond(SkusCallback callback) {
    Slot() = std::move(callback);
}

const IAPManager::SkusCallback& IAPManager::OnSkusQueryRespond() {
    return Slot();
}

#include "services/IAPManager.h"

#include "engine/core/ServiceRegistry.h"

namespace {
IAPManager::SkusCallback& Slot() {
    static IAPManager::SkusCallback* slot = [] {
        static IAPManager::SkusCallback cb;
        km::ServiceRegistry::RegisterReset("IAPManager", km::ResetLayer::Game, [] { cb = nullptr; });
        return &cb;
    }();
    return *slot;
}
}  // namespace

void IAPManager::SetOnSkusQueryRespond(SkusCallback callback) {
    Slot() = std::move(callback);
}

const IAPManager::SkusCallback& IAPManager::OnSkusQueryRespond() {
    return Slot();
}

#include "shooting/projectile/ArrowManager.h"

#include <memory>

#include "engine/core/Resettable.h"

namespace {
std::unique_ptr<ArrowManager>& Slot() {
    static km::Resettable<std::unique_ptr<ArrowManager>> slot("ArrowManager", km::ResetLayer::Game);
    return *slot;
}
}  // namespace

ArrowManager& ArrowManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<ArrowManager>();
    return *Slot();
}

bool ArrowManager::HasInstance() {
    return Slot() != nullptr;
}

void ArrowManager::clearInstance() {
    Slot().reset();
}

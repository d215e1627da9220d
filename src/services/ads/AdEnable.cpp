// AdManager::AdEnable in a file of its own: the A/B settings (ContrastTest) set it, and tools
// that settle the group without any ad code link only this.
#include "engine/core/Resettable.h"
#include "services/ads/AdManager.h"

namespace {

bool& Flag() {
    static km::Resettable<bool> flag("AdManager.AdEnable", km::ResetLayer::Game, [] { return true; });
    return *flag;
}

}  // namespace

bool& AdManager::AdEnable = Flag();

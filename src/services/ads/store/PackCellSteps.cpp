/*
 * Purchase steps shared by the pack screens, as free functions that keep no state. A press uses
 * SkuOfCell and then Purchase; a result uses GrantPacks, whose callback decides whether a pack is
 * new and, if so, calls RunSuccess.
 */
#include "services/ads/store/PackCellSteps.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Log.h"
#include "services/ads/store/IAPManager.h"
#include "services/ads/store/RestorePanelForIOS.h"
#include "services/net/GMS.h"
#include "ui/UIManager.h"

namespace PackCellSteps {

std::string SkuOfCell(int32_t rewardID) {
    const std::string_view sku = IAPManager::SkuOf(rewardID);
    if (sku.empty()) km::Log::Infof("Exit erro ID====AdblockCtrl：OnPurchase{}", rewardID);
    return std::string(sku);
}

void Purchase(const std::string& sku, km::ClipPlayer* nonOpenAni) {
    if (GMS::IsChinese()) {
        if (nonOpenAni && !nonOpenAni->IsPlaying(kSuccessClip)) nonOpenAni->Play(kSuccessClip);
        return;
    }
    IAPManager::Purchase(sku);
}

void GrantPacks(const std::vector<std::string>& skus, const std::function<void(int32_t pack)>& grant) {
    bool any = false;
    for (const std::string& sku : skus) {
        const int32_t pack = IAPManager::PackOf(sku);
        if (pack == 0) continue;
        // Set even when grant finds the pack already owned, so a restored purchase also turns
        // forced ads off.
        any = true;
        grant(pack);
    }
    if (any) UIManager::TurnOffForcedAds();
}

// Pass a non-empty success: the direct branch calls it unchecked, and an empty std::function
// throws.
void RunSuccess(RestorePanelForIOS* restore, int32_t pack, std::function<void()> success) {
    if (restore)
        restore->OnPurchaseSuccess(pack, std::move(success));
    else
        success();
}

}  // namespace PackCellSteps

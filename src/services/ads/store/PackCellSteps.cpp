#include "services/ads/store/PackCellSteps.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Log.h"
#include "services/ads/store/IAPManager.h"
#include "services/net/GMS.h"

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

}  // namespace PackCellSteps

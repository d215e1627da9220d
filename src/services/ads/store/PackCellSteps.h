#pragma once
// PackCellSteps: the purchase steps every gift-pack cell shares (the ad-block panel's cells and
// the practice store's cells). SkuOfCell resolves a cell's pack number to its product id (one log
// line and an empty id for a number that names no pack); Purchase starts the store purchase, or,
// in the regions where packs are not sold, plays the panel's "not open" clip unless it already
// plays. GrantPacks walks a purchase result: `grant(pack)` for each product id that names a pack,
// then forced ads are switched off when any did. RunSuccess runs a newly granted pack's success
// step through the restore panel when one is given (the other store's results), else at once.
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace km {
class ClipPlayer;
}
class RestorePanelForIOS;

namespace PackCellSteps {

// The clip a cell and its panel play when a pack is bought (and the "not open" clip's name).
inline constexpr const char* kSuccessClip = "PurchaseSuccessAni";

std::string SkuOfCell(int32_t rewardID);
void Purchase(const std::string& sku, km::ClipPlayer* nonOpenAni);
void GrantPacks(const std::vector<std::string>& skus, const std::function<void(int32_t pack)>& grant);
void RunSuccess(RestorePanelForIOS* restore, int32_t pack, std::function<void()> success);

}  // namespace PackCellSteps

#pragma once
// PackCellSteps: the purchase steps every gift-pack cell shares (the ad-block panel's cells and
// the practice store's cells). SkuOfCell resolves a cell's pack number to its product id (one log
// line and an empty id for a number that names no pack); Purchase starts the store purchase, or,
// in the regions where packs are not sold, plays the panel's "not open" clip unless it already
// plays. Main thread only.

#include <cstdint>
#include <string>

namespace km {
class ClipPlayer;
}

namespace PackCellSteps {

// The clip a cell and its panel play when a pack is bought (and the "not open" clip's name).
inline constexpr const char* kSuccessClip = "PurchaseSuccessAni";

std::string SkuOfCell(int32_t rewardID);
void Purchase(const std::string& sku, km::ClipPlayer* nonOpenAni);

}  // namespace PackCellSteps

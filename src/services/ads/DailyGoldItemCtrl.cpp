/*
 * Draws one cell of the panel from its index and two flags given by
 * DailyGoldAdController::Refresh. It keeps no state of its own, so calling InitData again redraws
 * the cell.
 */
#include "services/ads/DailyGoldItemCtrl.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "services/ads/CSAdManager.h"
#include "services/ads/DailyGoldAdController.h"
#include "ui/widgets/HandleSteps.h"

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void DailyGoldItemCtrl::InitData(int index, bool isCur, bool isBefore) {
    km::Text* gold = goldNumber.Get();
    km::Text* number = indexNumber.Get();
    km::Image* sign = signColor.Get();
    // The payout uses the same lookup with the day's count as index, so the amount shown is the
    // amount paid.
    if (gold) gold->SetText(std::to_string(CSAdManager::Instance().GetDailyGold(index)));
    SetActive(curItemBg, isCur);
    SetActive(curIndexBg, isCur);
    // Both branches set the colours, because a cell that was current before the last ad has to
    // lose its dark look.
    if (isCur) {
        if (sign)
            sign->color = DailyGoldAdController::blackCol;
        else if (number)
            number->color = DailyGoldAdController::blackCol;
        if (gold) gold->color = DailyGoldAdController::blackCol;
    } else {
        if (sign)
            sign->color = DailyGoldAdController::yellowCol;
        else if (number)
            number->color = kWhite;
        if (gold) gold->color = kWhite;
    }
    SetActive(ok, isBefore);
    // The index text's content is not written here, just its colour and visibility.
    if (number) number->GetGameObject()->SetActive(!isBefore);
}

KM_COMPONENT(DailyGoldItemCtrl, "DailyGoldItemCtrl", km::Field("goldNumber", &DailyGoldItemCtrl::goldNumber),
             km::Field("indexNumber", &DailyGoldItemCtrl::indexNumber),
             km::Field("ok", &DailyGoldItemCtrl::ok), km::Field("curItemBg", &DailyGoldItemCtrl::curItemBg),
             km::Field("curIndexBg", &DailyGoldItemCtrl::curIndexBg),
             km::Field("signColor", &DailyGoldItemCtrl::signColor));

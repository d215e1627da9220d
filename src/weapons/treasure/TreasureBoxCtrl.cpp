/*
 * Fills one treasure box from a prize row and turns the player's total into one of three states
 * that the rest of the class relies on. InitData works out the threshold, the bar and the state.
 * Hide and HideBar later change only what is visible, using the stored state, so the panel can
 * fold and unfold without reading the tables again. OnBtnClick branches on that same state, so
 * InitData has to run before a click can do anything.
 */
#include "weapons/treasure/TreasureBoxCtrl.h"

#include <string>

#include <glm/glm.hpp>

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/events/Messenger.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "menu/GameView.h"
#include "menu/UIBookMarkPanel.h"
#include "weapons/treasure/TreaseureManager.h"
#include "weapons/treasure/TreasureAwardController.h"

namespace {

void Show(const km::Handle<km::GameObject>& obj, bool shown) {
    if (km::GameObject* o = obj.Get()) o->SetActive(shown);
}

void ShowBar(const km::Handle<km::Image>& bar, bool shown) {
    if (km::Image* b = bar.Get()) b->GetGameObject()->SetActive(shown);
}

}  // namespace

// The click handler holds a handle rather than `this`, so a click that arrives after the box is
// gone resolves to null and does nothing.
void TreasureBoxCtrl::Awake() {
    const km::Handle<TreasureBoxCtrl> me = GetHandleAs<TreasureBoxCtrl>();
    if (km::Button* b = btn.Get())
        b->OnClick().Add([me] {
            if (TreasureBoxCtrl* c = me.Get()) c->OnBtnClick();
        });
}

// Copies what it needs out of `data`, so the row need not outlive the call. A null row returns
// early and leaves the box exactly as it was.
void TreasureBoxCtrl::InitData(const corvane::TreasureBoxDefine* data, GameView* gv) {
    if (!data) return;
    Show(redSign, false);
    mGv = gv ? gv->GetHandleAs<GameView>() : km::Handle<GameView>();
    mGunID = data->gunID;
    // Each box's range starts where the previous one ends, so the lower end of box 2 is box 1's
    // threshold. An `index` outside 1 to 3 keeps the numbers the fields already had.
    switch (index) {
        case 1:
            mCostNum = data->exchangeCount1;
            mFragmentNum = data->fragmentCount1;
            mPreCostNum = data->oldexchanageCount;
            break;
        case 2:
            mCostNum = data->exchangeCount2;
            mFragmentNum = data->fragmentCount2;
            mPreCostNum = data->exchangeCount1;
            break;
        case 3:
            mCostNum = data->exchangeCount3;
            mFragmentNum = data->fragmentCount3;
            mPreCostNum = data->exchangeCount2;
            break;
        default:
            break;
    }
    if (km::Text* t = number.Get()) t->SetText(std::to_string(mCostNum));
    const bool crowns = data->exchangeType == static_cast<int>(Global::TreasureExchangeType::Crown);
    Show(crown, crowns);
    Show(star, !crowns);
    // All three state marks are cleared first, because a repeated call may move the box to another
    // state and each branch below only switches its own mark on.
    Show(canGet, false);
    Show(noGet, false);
    Show(getDone, false);
    // `index` counts from 1 but the bits count from 0: box 3 tests bit 2, so a state of 5 (binary
    // 101) means boxes 1 and 3 are taken.
    if (CheckBit(corvane::Player::instance().GetTreasureState(mGunID), index - 1)) {
        mIsObtain = ObtainState::Obtained;
        Show(getDone, true);
        ShowBar(bar, true);
        if (km::Image* b = bar.Get()) b->SetFillAmount(1.0f);
    } else {
        const TreaseureManager& m = TreaseureManager::Instance();
        const int32_t total = crowns ? m.CurCrownCount : m.CurStarCount;
        ShowBar(bar, true);
        // A box whose threshold equals its lower end has no range: full once reached, else empty.
        const int32_t range = mCostNum - mPreCostNum;
        // With a lower end of 30, a threshold of 80 and a total of 45, the fill is 15 / 50 = 0.3.
        // A total under the lower end gives a negative value and one above the threshold gives
        // more than 1; both are passed on as they are.
        const float fill = range != 0 ? static_cast<float>(total - mPreCostNum) / static_cast<float>(range)
                                      : (total >= mCostNum ? 1.0f : 0.0f);
        if (km::Image* b = bar.Get()) b->SetFillAmount(fill);
        if (total < mCostNum) {
            mIsObtain = ObtainState::NoObtain;
            Show(noGet, true);
        } else {
            mIsObtain = ObtainState::CanObtain;
            Show(canGet, true);
            Show(redSign, true);
        }
    }
    // Has to come after the branches above, since both switch the bar on regardless of whether the
    // panel is expanded.
    if (!openState) ShowBar(bar, false);
}

// Takes the whole box off the screen, unlike HideBar. On showing it again the red dot is derived
// from the stored state, so no new InitData is needed.
void TreasureBoxCtrl::Hide(bool flag) {
    GetGameObject()->SetActive(!flag);
    openState = !flag;
    ShowBar(bar, !flag);
    if (!flag) Show(redSign, mIsObtain == ObtainState::CanObtain);
}

// Used for the box that stays visible while the panel is collapsed: only the bar and its
// background go, and the button keeps working.
void TreasureBoxCtrl::HideBar(bool flag) {
    openState = !flag;
    Show(barBg, !flag);
    ShowBar(bar, !flag);
    if (!flag) Show(redSign, mIsObtain == ObtainState::CanObtain);
}

void TreasureBoxCtrl::OnBtnClick() {
    // The menu root is resolved before anything else, because the last step destroys it; without
    // it, or before InitData has set a prize, the click is ignored.
    GameView* gv = mGv.Get();
    if (mGunID <= 0 || !gv) return;
    if (mIsObtain != ObtainState::CanObtain) {
        km::Messenger::Broadcast<int32_t, int32_t, glm::vec3>(
            kShowGunTip, mGunID, mFragmentNum, GetGameObject()->GetTransform().GetLocalPosition());
        return;
    }
    // The award screen is created and filled before the menu root is destroyed, while this box's
    // prize, fragments and number are still at hand.
    km::GameObject* screen = UnPackTemplates::Instantiate(std::string(ResourcePaths::TreasureCanvas));
    if (TreasureAwardController* award = screen ? screen->GetComponent<TreasureAwardController>() : nullptr)
        award->OpenBox(mGunID, mFragmentNum, index);
    Global::currLevel(0);
    if (UIBookMarkPanel* barPanel = gv->uiBookMarkPanel.Get())
        km::GameObject::Destroy(barPanel->GetGameObject());
    km::GameObject::Destroy(gv->GetGameObject());
}

KM_COMPONENT(TreasureBoxCtrl, "TreasureBoxCtrl", km::Field("index", &TreasureBoxCtrl::index),
             km::Field("barBg", &TreasureBoxCtrl::barBg), km::Field("bar", &TreasureBoxCtrl::bar),
             km::Field("canGet", &TreasureBoxCtrl::canGet), km::Field("noGet", &TreasureBoxCtrl::noGet),
             km::Field("getDone", &TreasureBoxCtrl::getDone), km::Field("star", &TreasureBoxCtrl::star),
             km::Field("crown", &TreasureBoxCtrl::crown), km::Field("number", &TreasureBoxCtrl::number),
             km::Field("btn", &TreasureBoxCtrl::btn), km::Field("redSign", &TreasureBoxCtrl::redSign),
             km::Op("OnBtnClick", &TreasureBoxCtrl::OnBtnClick));

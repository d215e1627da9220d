/*
 * Shows a dollar and diamond reward and pays it straight into the player's balance when the button
 * is pressed. OnSettleRewardCurrency must set the amounts before the count-up or the press, since
 * both read the same two fields. PalyEnterAni blanks the labels and returns its clip length, and
 * PlayfigureAni fills them again. The count-up is display only; ReceiveCurrency makes the payment,
 * closes the box and opens the next panel.
 */
#include "battle/settle/UISettle.h"

#include <string>

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/Tweens.h"
#include "menu/GameBGView.h"
#include "menu/rating/ToEvaluate.h"
#include "weapons/GivingWeaponsPanel.h"

namespace {

// The label passes through a float, which is exact for whole numbers up to 16,777,216; beyond that
// the shown figure can differ slightly from the amount paid, which stays an integer.
void CountUp(const km::Handle<km::Text>& text, int32_t to, float seconds, km::GameObject* owner) {
    km::Tweens::Value(
        0.0f, static_cast<float>(to), seconds,
        [text](float v) {
            if (km::Text* t = text.Get()) t->SetText(std::to_string(static_cast<int>(v)));
        },
        km::TweenTarget(owner));
}

}  // namespace

void UISettle::Awake() {
    const km::Handle<UISettle> self = GetHandleAs<UISettle>();
    if (km::Button* b = clickToReceive.Get())
        b->OnClick().Add([self] {
            if (UISettle* p = self.Get()) p->ReceiveCurrency();
        });
}

// Replaces the amounts instead of adding to them, and pays nothing yet.
void UISettle::OnSettleRewardCurrency(int32_t dollarAmount, int32_t diamondAmount) {
    dollars = dollarAmount;
    diamonds = diamondAmount;
}

// Without a clip player the length is 0, so a caller that waits for it goes on at once.
float UISettle::PalyEnterAni() {
    if (km::Image* box = Box.Get()) box->SetEnabled(true);
    if (km::Text* t = dollarText.Get()) t->SetText("");
    if (km::Text* t = diamondText.Get()) t->SetText("");
    km::ClipPlayer* player = ani.Get();
    if (!player) return 0.0f;
    player->Play(kEnterAni);
    return player->GetStateLength(kEnterAni);
}

void UISettle::PlayfigureAni(float length) {
    CountUp(dollarText, dollars, length, GetGameObject());
    CountUp(diamondText, diamonds, length, GetGameObject());
}

// Pays on every call and has no guard of its own; ReceiveCurrency holds the once-only flag. A
// multiple of 2 on 500 dollars and 10 diamonds would add 1000 and 20.
void UISettle::SetCurrency(int32_t multiple) {
    corvane::Player& player = corvane::Player::instance();
    player.SetDollars(player.dollars() + multiple * dollars);
    player.SetDiamonds(player.diamonds() + multiple * diamonds);
}

void UISettle::ReceiveCurrency() {
    // The panel goes at the end of the frame: a second press before then takes nothing.
    if (received_) return;
    received_ = true;
    SetCurrency(1);
    // The refresh follows the payment so that it can pick up the new balance.
    if (GameBGView* bg = GameBGView::Current()) bg->Refresh();
    km::Preferences::Instance().SetInt(kAlreadyReceivedKey, 1);
    km::GameObject* box = parents.Get();
    // Hiding the box takes it off the screen at once, as its destruction waits for the end of the
    // frame.
    if (box) box->SetActive(false);
    const GivingWeaponsPanel* gift = givingWeapon.Get();
    // Without a gift panel the next step opens with an empty item handle and level 0. The gift is
    // read before the box is destroyed, so the values are taken while the objects still exist.
    ToEvaluate::Open(gift ? gift->item : km::Handle<ChallengeItem>{}, gift ? gift->level : 0);
    km::GameObject::Destroy(box);
}

KM_COMPONENT(UISettle, "UISettle", km::Field("dollarText", &UISettle::dollarText),
             km::Field("diamondText", &UISettle::diamondText),
             km::Field("clickToReceive", &UISettle::clickToReceive), km::Field("dollars", &UISettle::dollars),
             km::Field("diamonds", &UISettle::diamonds), km::Field("rectTrans", &UISettle::rectTrans),
             km::Field("ani", &UISettle::ani), km::Field("parents", &UISettle::parents),
             km::Field("Box", &UISettle::Box), km::Field("cn_Get", &UISettle::cn_Get),
             km::Field("en_Get", &UISettle::en_Get), km::Field("givingWeapon", &UISettle::givingWeapon));

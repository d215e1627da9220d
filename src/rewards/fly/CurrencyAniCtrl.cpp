/*
 * Pays the pending amounts first and treats everything after as display, so a controller destroyed
 * midway loses animation but no money. PlayCurrencyAni takes the old balances, writes the new
 * ones, then passes old balances and gains by value through nested delayed calls: popup, icon
 * flight, counters. The nesting fixes their order, since a stage is scheduled only when the one
 * before it has run. OnFlyCurrency hands each icon list to Fly, and CounterValue turns tweened
 * floats into whole amounts.
 */
#include "rewards/fly/CurrencyAniCtrl.h"

#include <cmath>
#include <limits>

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "menu/map/ChallengeItem.h"
#include "ui/UIManager.h"

namespace {

// Adds in 64 bits because a 32-bit overflow would be undefined, then clamps: 2147483000 + 1000
// gives 2147483647 instead of a negative balance.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

void Show(const km::Handle<km::GameObject>& obj, bool shown) {
    if (km::GameObject* o = obj.Get()) o->SetActive(shown);
}

}  // namespace

// Rounds before the cast, which alone would truncate 99.9 to 99. Halves go to the even neighbour:
// 2.5 gives 2, 3.5 gives 4.
int32_t CurrencyAniCtrl::CounterValue(float value) {
    // The default rounding mode rounds halves to even.
    return static_cast<int32_t>(std::nearbyint(value));
}

void CurrencyAniCtrl::PlayCurrencyAni(int32_t /*level*/, ChallengeItem* item) {
    if (!item) return;
    corvane::Player& player = corvane::Player::instance();
    // Read before the credit below, because the counters later start from these old balances.
    const int32_t dollars = player.dollars();
    const int32_t diamonds = player.diamonds();
    int32_t coins = 0;
    int32_t gems = 0;
    {
        // Both balance writes fall inside this scope, which closes before the pending amounts are
        // cleared.
        corvane::Player::WriteScope batch(player);
        if (UIManager::TempCoins() != 0) {
            player.SetDollars(SaturatingAdd(dollars, UIManager::TempCoins()));
            coins = UIManager::TempCoins();
            Show(trans_Coin, true);
        }
        if (UIManager::TempDiamonds() != 0) {
            player.SetDiamonds(SaturatingAdd(diamonds, UIManager::TempDiamonds()));
            gems = UIManager::TempDiamonds();
            Show(trans_Diamond, true);
        }
    }
    // Comes after the amounts were copied into coins and gems; left uncleared, they would be
    // credited again by the next call.
    UIManager::OnClearCurrency();
    const km::Handle<CurrencyAniCtrl> me = GetHandleAs<CurrencyAniCtrl>();
    const km::Handle<ChallengeItem> cell = item->GetHandleAs<ChallengeItem>();
    km::Tweens::DelayedCall(GetGameObject(), kPopupDelay, [me, cell, coins, gems, dollars, diamonds] {
        CurrencyAniCtrl* self = me.Get();
        ChallengeItem* at = cell.Get();
        // The popup needs the cell for its position, so if either object is gone the whole
        // animation is dropped; the credit already stands.
        if (!self || !at) return;
        if (km::GameObject* popup = self->go.Get()) {
            if (km::GameObject* start = at->startPos.Get())
                popup->GetTransform().SetPosition(start->GetTransform().GetPosition());
            popup->SetActive(true);
        }
        const char* clip = coins == 0 ? kDiamondAni : (gems != 0 ? kBothAni : kMoneyAni);
        if (km::ClipPlayer* p = self->ani.Get()) p->Play(clip);
        Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_OPEN_BOX, false);
        // The wait is the length of the combined clip, whichever of the three was started.
        km::Tweens::DelayedCall(
            self->GetGameObject(), self->GetAniLength(), [me, cell, coins, gems, dollars, diamonds] {
                CurrencyAniCtrl* c = me.Get();
                if (!c) return;
                // The cell may be gone by now; that is harmless, as OnFlyCurrency ignores it.
                c->OnFlyCurrency(cell.Get(), coins, gems);
                // Timed from the start of the flight, not its end: the first icon lands as
                // counting begins, while icon 3 lands 0.3 s later, during the count.
                km::Tweens::DelayedCall(
                    c->GetGameObject(), kCountDelay, [me, coins, gems, dollars, diamonds] {
                        CurrencyAniCtrl* d = me.Get();
                        if (!d) return;
                        // The tween outlives this callback, so it keeps its own copy of the text
                        // handle. me.Get() needs no check here because d was resolved from the
                        // same handle just above.
                        auto counter = [me](const km::Handle<km::Text>& text, float from, float to) {
                            const km::Handle<km::Text> t = text;
                            km::Tweens::Value(
                                from, to, kCountTime,
                                [t](float v) {
                                    if (km::Text* txt = t.Get())
                                        txt->SetText(Global::CurrencyScaleConversion(CounterValue(v)));
                                },
                                me.Get()->GetGameObject());
                        };
                        counter(d->coinsTxt, static_cast<float>(dollars),
                                static_cast<float>(dollars) + coins);
                        counter(d->diamondsTxt, static_cast<float>(diamonds),
                                static_cast<float>(diamonds) + gems);
                    });
            });
    });
}

// Only positive gains fly; a zero or negative amount leaves its icons untouched.
void CurrencyAniCtrl::OnFlyCurrency(ChallengeItem* /*item*/, int32_t coins, int32_t diamonds) {
    if (coins > 0) Fly(mCoins, mTransCoin, true);
    if (diamonds > 0) Fly(mDiamonds, mTransDiamond, false);
}

// The number of icons comes from the list, not from the amount gained. Icon i starts at i * 0.1 s,
// so icon 4 leaves at 0.4 s and lands at 1.0 s.
void CurrencyAniCtrl::Fly(const std::vector<km::Handle<km::GameObject>>& icons,
                          const km::Handle<km::GameObject>& target, bool coins) {
    for (size_t i = 0; i < icons.size(); ++i) {
        const km::Handle<km::GameObject> icon = icons[i];
        // Handles are captured by value, since the references passed in may not outlive the delay.
        km::Tweens::DelayedCall(GetGameObject(), kIconGap * static_cast<double>(i), [icon, target, coins] {
            km::GameObject* o = icon.Get();
            km::GameObject* to = target.Get();
            if (!o || !to) return;
            o->SetActive(true);
            km::Tweens::Move(o, to->GetTransform().GetPosition(), kIconFlyTime).OnComplete([icon, coins] {
                if (km::GameObject* done = icon.Get()) done->SetActive(false);
                if (coins)
                    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_GETCURRENCY,
                                                                     false);
            });
        });
    }
}

// Without a clip player the length is 0, so the icons take off with no wait for the popup.
float CurrencyAniCtrl::GetAniLength() const {
    const km::ClipPlayer* p = ani.Get();
    return p ? p->GetStateLength(kBothAni) : 0.0f;
}

// Returns the first cell found under parent with this id, or null when parent is gone or no id
// matches; callers must check.
ChallengeItem* CurrencyAniCtrl::getCurrItem(int32_t level) const {
    const km::GameObject* holder = parent.Get();
    if (!holder) return nullptr;
    std::vector<ChallengeItem*> cells;
    holder->GetComponentsInChildren<ChallengeItem>(cells, true);
    for (ChallengeItem* c : cells)
        if (c->id == level) return c;
    return nullptr;
}

KM_COMPONENT(CurrencyAniCtrl, "CurrencyAniCtrl", km::Field("mCoins", &CurrencyAniCtrl::mCoins),
             km::Field("mDiamonds", &CurrencyAniCtrl::mDiamonds),
             km::Field("mTransCoin", &CurrencyAniCtrl::mTransCoin),
             km::Field("mTransDiamond", &CurrencyAniCtrl::mTransDiamond),
             km::Field("go", &CurrencyAniCtrl::go), km::Field("parent", &CurrencyAniCtrl::parent),
             km::Field("trans_Coin", &CurrencyAniCtrl::trans_Coin),
             km::Field("trans_Diamond", &CurrencyAniCtrl::trans_Diamond),
             km::Field("ani", &CurrencyAniCtrl::ani), km::Field("coinsTxt", &CurrencyAniCtrl::coinsTxt),
             km::Field("diamondsTxt", &CurrencyAniCtrl::diamondsTxt),
             km::Field("aniRoot", &CurrencyAniCtrl::aniRoot));

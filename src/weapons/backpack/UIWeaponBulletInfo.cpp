/*
 * Shows one weapon's bullet stock and refills it over time. The counts and refill stamps live in
 * corvane::Player; the bar keeps just a copy of the row and the isCountDown flag. OnWeaponChange
 * credits the time away, draws the bar and arms the flag, after which Update runs OnCountDown each
 * frame until the stock is full. The count text, the gauge (HandleProgress) and the full look
 * (SetBgRect) are drawn separately, so a change of stock has to refresh each of them.
 */
#include "weapons/backpack/UIWeaponBulletInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/player/Player.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "frame/util/CorvaneUtils.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/backpack/BackPackPanelView.h"
#include "weapons/backpack/BuyBulletsPanel.h"

namespace {

constexpr const char* kBuyBulletsPath = "UnPack/BuyBulletsPanel";

void ShowButton(const km::Handle<km::Button>& h, bool on) {
    if (km::Button* b = h.Get()) b->GetGameObject()->SetActive(on);
}

}  // namespace

// A restoreSpeed of 7 gives 60 / 7 = 8.57, cut to 8 s; 90 gives 0.67, cut to 0 and raised to 1.
// The row must have a restoreSpeed above 0, since the cast of an infinite quotient is undefined;
// the countdown meets this by running only for rows that pass HasStock.
int32_t UIWeaponBulletInfo::CountInterval(const corvane::WeaponDefine& row) {
    return std::max<int32_t>(1, static_cast<int32_t>(60.0f / row.restoreSpeed));
}

void UIWeaponBulletInfo::OnWeaponChange(const corvane::WeaponDefine* row) {
    // A null row changes nothing: the bar goes on showing and counting the weapon it had.
    if (!row) return;
    ShowButton(btnAdd, false);
    mWeapon = *row;
    isCountDown = false;
    corvane::Player& player = corvane::Player::instance();
    const bool stock = BuyBulletsPanel::HasStock(*row);
    if (stock && !player.IsFullBullets(row->id)) {
        const int32_t t = player.GetRestoreTimestamp(row->id);
        // With a restoreSpeed of 8 the interval is 7.5 s. After 20 s away k is floor(2.67) = 2
        // bullets and r is 5, the seconds already waited for the third; the new stamp, now - 5,
        // keeps them.
        const int32_t now = corvane::Utils::timestamp();
        const float interval = 60.0f / row->restoreSpeed;
        const float away = static_cast<float>(now - t);
        const auto k = static_cast<int32_t>(std::floor(away / interval));
        const auto r = static_cast<int32_t>(std::floor(std::fmod(away, interval)));
        // Less than one interval gives k = 0, and a clock set back gives a negative k. Both leave
        // the count and the stamp untouched, so no waiting time is lost.
        if (k > 0) {
            player.SetWeaponBulletCount(row->id, player.GetWeaponBulletCount(row->id) + k);
            player.OnBulletsRestore(row->id, now - r);
        }
    }
    HandleProgress(*row);
    // Asked again because the credit above may just have filled the stock.
    if (player.IsFullBullets(row->id)) {
        SetBgRect(true);
    } else {
        SetBgRect(false);
        isCountDown = stock;
        // SetBgRect(false) has just shown the button, so a weapon without a refilling stock has to
        // hide it again.
        if (!stock) ShowButton(btnAdd, false);
    }
    SetText(curBullets, km::Format("{0}/{1}", player.GetWeaponBulletCount(row->id), row->bulletLimit));
}

void UIWeaponBulletInfo::Update() {
    if (isCountDown && mWeapon) OnCountDown();
}

// Needs mWeapon to be set, which Update checks before the call.
void UIWeaponBulletInfo::OnCountDown() {
    const corvane::WeaponDefine& row = *mWeapon;
    corvane::Player& player = corvane::Player::instance();
    // This branch also finishes a purchase: the panel's completion handler does not write
    // curBullets, so the count text is brought up to date here on the next counted frame.
    if (player.IsFullBullets(row.id)) {
        isCountDown = false;
        player.SetWeaponBulletCount(row.id, row.bulletLimit);
        SetText(curBullets, km::Format("{0}/{1}", row.bulletLimit, row.bulletLimit));
        SetBgRect(true);
        return;
    }
    const int32_t now = corvane::Utils::timestamp();
    // With a stamp of 100 and an interval of 8, 5 s remain at 103 and the bullet comes at 108. One
    // call adds one bullet at most; longer gaps are credited by OnWeaponChange.
    const int32_t remaining = player.GetRestoreTimestamp(row.id) + CountInterval(row) - now;
    if (remaining <= 0) {
        player.SetWeaponBulletCount(row.id, player.GetWeaponBulletCount(row.id) + 1);
        player.OnBulletsRestore(row.id, now);
        SetText(curBullets, km::Format("{0}/{1}", player.GetWeaponBulletCount(row.id), row.bulletLimit));
        HandleProgress(row);
    }
    const km::Text* text = countDownText.Get();
    const km::Transform* parent = text ? text->GetTransform().GetParent() : nullptr;
    if (parent && parent->GetGameObject()->IsActiveSelf()) {
        // remaining is not worked out anew after a bullet, so that frame shows 00:00; the clamp
        // keeps a late frame from printing a negative time. Minutes wrap at 60: 3700 s reads
        // "01:40".
        const int32_t m = std::max(remaining, 0);
        SetText(countDownText, fmt::format("{:02d}:{:02d}", (m / 60) % 60, m % 60));
    }
}

void UIWeaponBulletInfo::HandleProgress(const corvane::WeaponDefine& row) {
    km::GameObject* points = mTransPoint.Get();
    if (!points) return;
    const int32_t count = corvane::Player::instance().GetWeaponBulletCount(row.id);
    // 17 of 30 bullets give floor(5.67) = 5 segments. A limit of 0 or less lights none and avoids
    // the division.
    const int32_t n = row.bulletLimit > 0
                          ? static_cast<int32_t>(std::floor(static_cast<float>(count) /
                                                            static_cast<float>(row.bulletLimit) * 10.0f))
                          : 0;
    km::Transform& t = points->GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i)
        t.GetChild(i)->GetGameObject()->SetActive(i < n);
}

// The two looks are not symmetrical: the full one writes the text, while the other leaves
// countDownText to the next OnCountDown.
void UIWeaponBulletInfo::SetBgRect(bool isFull) {
    km::GameObject* bg = transBg.Get();
    if (isFull) {
        SetText(countDownText, kFull);
        if (bg) bg->GetTransform().SetLocalScale({0.8f, 1.0f, 1.0f});
        ShowButton(btnAdd, false);
    } else {
        if (bg) bg->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        ShowButton(btnAdd, true);
    }
}

void UIWeaponBulletInfo::OnClickBtnAdd() {
    if (!mWeapon || !BuyBulletsPanel::HasStock(*mWeapon)) return;
    km::GameObject* obj = UnPackTemplates::Instantiate(kBuyBulletsPath);
    BuyBulletsPanel* panel = obj ? obj->GetComponent<BuyBulletsPanel>() : nullptr;
    if (!panel) return;
    panel->OnInit(*mWeapon);
    BackPackPanelView* view = backPackView.Get();
    // The target is passed on as a screen point when the view's canvas has a camera, and as the
    // plain world position when the view, canvas or camera is missing.
    if (km::GameObject* end = endPos.Get()) {
        const km::Canvas* canvas = view ? view->mCanvas.Get() : nullptr;
        const km::Camera* camera = canvas ? canvas->worldCamera.Get() : nullptr;
        const glm::vec3 world = end->GetTransform().GetPosition();
        panel->endPos = camera ? camera->WorldToScreenPoint(world) : world;
    }
    // The panel may outlive the bar, so the handler holds a handle and does nothing once the bar
    // is gone.
    const km::Handle<UIWeaponBulletInfo> me = GetHandleAs<UIWeaponBulletInfo>();
    panel->OnComplete = [me] {
        UIWeaponBulletInfo* bar = me.Get();
        if (!bar) return;
        bar->SetBgRect(true);
        if (BackPackPanelView* v = bar->backPackView.Get())
            SetText(v->text_Coins, Global::CurrencyScaleConversion(corvane::Player::instance().dollars()));
        if (bar->mWeapon) bar->HandleProgress(*bar->mWeapon);
    };
}

KM_COMPONENT(UIWeaponBulletInfo, "UIWeaponBulletInfo", km::Field("btnAdd", &UIWeaponBulletInfo::btnAdd),
             km::Field("curBullets", &UIWeaponBulletInfo::curBullets),
             km::Field("countDownText", &UIWeaponBulletInfo::countDownText),
             km::Field("mTransPoint", &UIWeaponBulletInfo::mTransPoint),
             km::Field("transBg", &UIWeaponBulletInfo::transBg),
             km::Field("backPackView", &UIWeaponBulletInfo::backPackView),
             km::Field("endPos", &UIWeaponBulletInfo::endPos));

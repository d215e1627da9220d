/*
 * Runs the weapon panel from its creation to its delayed removal. Start sizes the recycling list
 * from the ids that WeaponSystermEnter has gathered, so that list has to be filled before the
 * panel opens. Closing resumes the battle at once, but the panel itself goes only after the
 * closing clip, through a delayed call that also sends the weapon button back.
 */
#include "shooting/hud/WeaponSysBattle.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"
#include "engine/events/Messenger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/UiTweens.h"
#include "frame/async/CorvaneGame.h"
#include "shooting/hud/DynamicWeaponItem.h"
#include "shooting/hud/WeaponBarRes.h"
#include "shooting/hud/WeaponSystermEnter.h"

namespace {

constexpr float kSlideBack = 0.3f;

}  // namespace

km::Handle<km::Image>& WeaponSysBattle::selectedImg() {
    static km::Resettable<km::Handle<km::Image>> img("WeaponSysBattle.selectedImg", km::ResetLayer::Game);
    return *img;
}

int32_t& WeaponSysBattle::level() {
    static km::Resettable<int32_t> lv("WeaponSysBattle.level", km::ResetLayer::Game, [] { return 0; });
    return *lv;
}

void WeaponSysBattle::Awake() {
    if (auto* clip = GetGameObject()->GetComponent<km::ClipPlayer>())
        ani = clip->GetHandleAs<km::ClipPlayer>();
    if (km::Button* b = bg.Get()) {
        const km::Handle<WeaponSysBattle> self = GetHandleAs<WeaponSysBattle>();
        b->OnClick().Add([self] {
            if (WeaponSysBattle* p = self.Get()) p->OnClose();
        });
    }
}

void WeaponSysBattle::Start() {
    km::RecyclingList* l = list.Get();
    if (!l) return;
    // The template is chosen once and captured by value, so the maker keeps its own reference for
    // entries made later.
    const km::TemplateRef item = WeaponBar::IsDungon() ? dungeonItem : normalItem;
    l->maker = [item]() -> km::GameObject* { return item ? km::Instantiate(*item) : nullptr; };
    l->onUpdateItem = [](km::GameObject& obj, int index) {
        if (DynamicWeaponItem* it = obj.GetComponent<DynamicWeaponItem>()) it->onUpdateItem(index);
    };
    // The maker and the update callback are set before the list is built and counted, so that
    // entries created from here on can be made and bound.
    l->Build();
    l->SetItemCount(static_cast<int>(WeaponSystermEnter::owendWeaponList().size()));
}

void WeaponSysBattle::OnClose() {
    if (WeaponBar::IsDungon())
        km::Messenger::Broadcast("ON_CHANGE_WEAPON_ICON", WeaponSystermEnter::weapon_Type());
    if (WeaponSystermEnter* w = weaponSys.Get()) w->Pause(false);
    km::ClipPlayer* clip = ani.Get();
    // This test covers the closing clip too: a second click while it plays returns here and
    // schedules no second removal.
    if (clip && clip->IsPlaying()) return;
    if (clip) clip->Play(kCloseClip);
    // Without a clip player the length is 0, and the removal is scheduled with no delay.
    const float length = clip ? clip->GetStateLength(kCloseClip) : 0.0f;
    const km::Handle<WeaponSysBattle> self = GetHandleAs<WeaponSysBattle>();
    closeCall_ = corvane::Game::DelayedCall(
        [self] {
            WeaponSysBattle* p = self.Get();
            if (!p) return;
            // The button's handle is copied out before the panel is destroyed, because the slide
            // below still needs it and must not read it from the panel.
            const km::Handle<km::RectTransform> rect = p->rectBtn;
            km::GameObject::Destroy(p->GetGameObject());
            if (WeaponBar::IsDungonCell()) km::Messenger::Broadcast("ON_UPDATE_BULLET_COUNT", true);
            if (km::RectTransform* r = rect.Get())
                km::UiTweens::AnchorPosX(r, WeaponSystermEnter::kClosedX, kSlideBack);
        },
        length);
}

void WeaponSysBattle::OnDestroy() {
    // A removal still pending is dropped when the panel goes by another route.
    corvane::Game::CancelCall(closeCall_);
}

KM_COMPONENT(WeaponSysBattle, "WeaponSysBattle", km::Field("bg", &WeaponSysBattle::bg),
             km::Field("list", &WeaponSysBattle::list), km::Field("normalItem", &WeaponSysBattle::normalItem),
             km::Field("dungeonItem", &WeaponSysBattle::dungeonItem));

/*
 * Draws one cell of the level map, reacts to its taps and drags, and opens the panel that enters
 * the level. ConfigureCellData takes the data: it stores the entry, compares its id with the best
 * level M and the chosen level, and picks one group of objects to show. Start wires the button;
 * its handlers later use the id, row and loader that the last draw and the page left in the cell.
 * The global chosen level links the steps: OnLevelEnter writes it, and a later draw reads it to
 * choose animations and may schedule its reset.
 */
#include "menu/map/ChallengeItem.h"

#include <string>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "frame/core/Core.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "menu/rating/ToEvaluate.h"
#include "rewards/fly/CurrencyAniCtrl.h"
#include "ui/UIManager.h"
#include "ui/widgets/EventListener.h"
#include "weapons/GivingWeaponsPanel.h"

namespace {

// The ConstraintType value that sends a row to the time-limited branch.
constexpr int32_t kTimeConstraint = 1;

// Null while there is no data core, so callers test the result.
Qel::Data::PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

// Without a proxy the best level counts as 0, which makes level 1 the current one.
int32_t BestLevel() {
    const Qel::Data::PlayerProxy* proxy = Proxy();
    return proxy ? proxy->maxlevel() : 0;
}

ShootPhase MedalOf(int32_t level) {
    const Qel::Data::PlayerProxy* proxy = Proxy();
    return proxy ? proxy->getMedal(level) : ShootPhase::None;
}

// Null when the tables are not loaded; callers then fall back to a default icon or leave the icon
// alone.
const corvane::LevelDefine* LevelRow(int32_t id) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    return tables ? tables->GetLevelByID(id) : nullptr;
}

// This and the next two helpers turn an unset or expired handle into a no-op, so the drawing code
// needs no test for each reference.
void Show(const km::Handle<km::GameObject>& obj, bool on) {
    if (km::GameObject* o = obj.Get()) o->SetActive(on);
}

template <class C>
void Enable(const km::Handle<C>& c, bool on) {
    if (C* p = c.Get()) p->SetEnabled(on);
}

void SetInteractable(const km::Handle<km::Button>& b, bool on) {
    if (km::Button* p = b.Get()) p->interactable = on;
}

// Hands a drag that began on `obj` to the first object above it that takes drags (the list's
// scroll rect), calling every such handler there.
void PassDrag(km::GameObject* obj, uint32_t bit, void (km::Component::*hook)(const km::PointerEvent&),
              const km::PointerEvent& e) {
    // The walk starts at the parent because `obj` carries the listener that called this; starting
    // at `obj` could hand the event straight back to it.
    km::Transform* parent = obj ? obj->GetTransform().GetParent() : nullptr;
    for (km::Transform* t = parent; t; t = t->GetParent()) {
        km::GameObject* o = t->GetGameObject();
        // An inactive ancestor ends the search, so nothing above it receives the drag.
        if (!o->IsActiveInHierarchy()) return;
        bool any = false;
        for (size_t i = 0; i < o->GetComponentCount(); ++i) {
            km::Component* c = o->GetComponentAt(i);
            // A hook is called only on an enabled component that reports the bit of this very
            // event, so `bit` and `hook` must name the same event.
            if (!c->IsActiveAndEnabled() || !(km::EventSystem::PointerHooksOf(*c) & bit)) continue;
            (c->*hook)(e);
            any = true;
        }
        // Stopping at the first object with a handler keeps an outer list from moving together
        // with a nested one.
        if (any) return;
    }
}

}  // namespace

// The button and its listener keep these lambdas, so they hold a handle and not `this`: once the
// cell is gone, Get() gives null and the cell is not touched. Without a button nothing is wired at
// all.
void ChallengeItem::Start() {
    km::Button* button = btn.Get();
    if (!button) return;
    const km::Handle<ChallengeItem> me = GetHandleAs<ChallengeItem>();
    button->OnClick().Add([me] {
        // The button also takes the drags it hands on: a press that became a drag is no tap.
        if (ChallengeItem* cell = me.Get(); cell && !cell->dragged_) cell->OnClick();
    });
    EventListener* listener = EventListener::Get(button->GetGameObject());
    listener->onDown = [me](km::GameObject*, const km::PointerEvent&) {
        if (ChallengeItem* cell = me.Get()) {
            // Cleared on press and not on release, so a click reported after a drag still finds
            // the flag that onDragBegin set.
            cell->dragged_ = false;
            cell->OnPointerDownBtn();
        }
    };
    listener->onUp = [me](km::GameObject*, const km::PointerEvent&) {
        if (ChallengeItem* cell = me.Get()) cell->OnPointerUpBtn();
    };
    listener->onDragBegin = [me](km::GameObject* go, const km::PointerEvent& e) {
        if (ChallengeItem* cell = me.Get()) cell->dragged_ = true;
        // Begin, move and end are all passed on, so the list above gets a complete gesture. Each
        // event searches for its receiver anew.
        PassDrag(go, km::kPointerBeginDrag, &km::Component::OnBeginDrag, e);
    };
    listener->onDrag = [](km::GameObject* go, const km::PointerEvent& e) {
        PassDrag(go, km::kPointerDrag, &km::Component::OnDrag, e);
    };
    listener->onDragEnd = [](km::GameObject* go, const km::PointerEvent& e) {
        PassDrag(go, km::kPointerEndDrag, &km::Component::OnEndDrag, e);
    };
}

void ChallengeItem::ShowGroups(bool common, bool time, bool crown, bool gun) {
    Show(go_Common, common);
    Show(go_Time, time);
    Show(go_Crown, crown);
    Show(go_Gun, gun);
}

void ChallengeItem::Play(const char* clip) {
    if (km::ClipPlayer* p = ani.Get()) p->Play(clip);
}

// Works on whichever image `Bg` names, so the caller must point `Bg` at the right group first. The
// native size is taken after the sprite is set because it follows from that sprite.
void ChallengeItem::SetState(const km::SpriteRef& sprite) {
    if (km::Image* bg = Bg.Get()) {
        bg->SetSprite(sprite);
        bg->SetNativeSize();
    }
}

// May run again on the same cell with another entry, so each branch has to set what an earlier
// draw could have left behind. The row is kept as a pointer and must outlive its use by the cell.
void ChallengeItem::ConfigureCellData(const StageWrapperData& wData, CurrencyAniCtrl* currencyAni) {
    wrapperData = wData;
    challengeCfg = wData.challengeData;
    const int32_t M = BestLevel();
    maxLevel = M;
    const int32_t current = Global::currLevel();

    // An entry without a row ends here: `id` keeps its former value and no currency animation is
    // scheduled. With an insert index of 10, M = 9 shows the grey gun and M = 10 the normal one.
    if (!challengeCfg) {
        ShowGroups(false, false, false, true);
        const bool gray = M < wData.stageInsertIndex;
        Show(gun_gray, gray);
        Show(gun_normal, !gray);
        return;
    }

    // All groups go off first, since a redrawn cell may still show the group of its former entry;
    // one branch below turns its own on.
    ShowGroups(false, false, false, false);
    id = challengeCfg->ID;
    GetGameObject()->SetName("MapItem_" + std::to_string(id));
    const std::string number = std::to_string(id);
    // With M = 7 and chosen level 8, this holds for cell 7 alone. It selects the cell that plays a
    // clip for the level just passed.
    const bool justPassed = current == M + 1 && id == M;
    const ShootPhase medal = MedalOf(id);

    // The crown is tested before the constraint type, so a crowned time-limited level also takes
    // this branch and stays touchable.
    if (medal == ShootPhase::Crown) {
        SetInteractable(btn, true);
        Show(go_Crown, true);
        SetText(text_Crown, number);
        const corvane::LevelDefine* level = LevelRow(id);
        if (km::Image* crown = levelInfoCrown.Get())
            crown->SetSprite(level && level->fittedWeapon != 0 ? shotGun_crown : riflt_crown);
        if (justPassed) Play(kCrownAni);
    } else if (challengeCfg->ConstraintType == kTimeConstraint) {
        Show(go_Time, true);
        // `text` and `Bg` are aimed at this group before SetState and Enable use them; otherwise
        // they would change the image of the group drawn last.
        text = text_Time;
        Bg = bg_Time;
        SetText(text_Time, number);
        // Both number labels go off first, then each case below turns on the one it needs, so a
        // redrawn cell does not show two numbers.
        Enable(text_time_open, false);
        Enable(text_Time, false);
        // With M = 7, cell 8 is the current one, 9 and up are later, and 7 and below are passed.
        if (id == M + 1) {
            Enable(text_Time, true);
            Enable(Bg, true);
            SetInteractable(btn, true);
            SetState(btn_curr_time);
            // The current cell plays its unlock clip only when no level is chosen; after a played
            // level the clip goes to the passed cell M instead.
            if (current == 0) Play(kUnlockAni);
        } else if (id > M + 1) {
            Enable(text_Time, true);
            Enable(Bg, true);
            SetInteractable(btn, false);
            SetState(btn_later_time);
        } else {
            Enable(Bg, true);
            Enable(text_time_open, true);
            SetText(text_time_open, number);
            SetInteractable(btn, false);
            SetState(btn_Pass_time);
            if (justPassed) Play(kUnlockAni);
        }
    } else {
        Show(go_Common, true);
        text = text_Common;
        Bg = bg_Common;
        SetLevelType(*challengeCfg, M);
        SetText(text, number);
        if (id == M + 1) {
            SetInteractable(btn, true);
            SetState(btn_curr);
            if (current == 0) Play(kUnlockAni);
        } else if (id > M + 1) {
            SetInteractable(btn, false);
            SetState(btn_later);
        } else {
            SetInteractable(btn, true);
            SetState(btn_Pass);
            if (justPassed) Play(kUnlockAni);
        }
        if (km::Image* m = Medal.Get()) {
            // The Crown grade was handled above, so three grades have a sprite here and any other
            // gives null.
            const km::SpriteRef* sprite = medal == ShootPhase::Gold     ? &gold
                                          : medal == ShootPhase::Silver ? &silver
                                          : medal == ShootPhase::Copper ? &copper
                                                                        : nullptr;
            if (sprite) {
                m->SetSprite(*sprite);
                // Full white with full alpha is restored because an earlier draw without a medal
                // may have set the alpha to 0.
                m->color = {1.0f, 1.0f, 1.0f, 1.0f};
            } else {
                m->SetAlpha(0.0f);
            }
        }
    }

    if (currencyAni && current != 0 && UIManager::HasTempCurrency()) {
        // With chosen level 8 the currency belongs to cell 7, or to cell 8 when NextIsMachine is
        // set. As one id matches, the other cells schedule nothing.
        const int32_t played = Global::NextIsMachine ? current : current - 1;
        if (played == id) {
            // This call captures nothing of the cell, so the reset does not depend on the cell
            // still being there.
            km::Tweens::DelayedCall(kClearLevelDelay, [] { Global::currLevel(0); });
            const km::Handle<ChallengeItem> me = GetHandleAs<ChallengeItem>();
            const km::Handle<CurrencyAniCtrl> ctrl = currencyAni->GetHandleAs<CurrencyAniCtrl>();
            // `current` is captured by value because the global level is already reset to 0 when
            // this runs, 0.2 s after the call above. The controller is checked again then, and the
            // cell may be passed as null.
            km::Tweens::DelayedCall(kCurrencyDelay, [me, ctrl, current] {
                if (CurrencyAniCtrl* c = ctrl.Get()) c->PlayCurrencyAni(current, me.Get());
            });
        }
    }
}

// Weapon 2 and weapon 0 have icons; for any other weapon, or -1 for a missing level row, the image
// keeps the sprite it had.
void ChallengeItem::SetLevelType(const corvane::ChallengeDataDefine& row, int32_t maxLevelNow) {
    const corvane::LevelDefine* level = LevelRow(row.ID);
    const int32_t weapon = level ? level->fittedWeapon : -1;
    const km::SpriteRef* normal = nullptr;
    const km::SpriteRef* black = nullptr;
    if (row.ConstraintType == kTimeConstraint) {
        normal = &weapon_time;
        black = &weapon_time_black;
    } else if (weapon == 2) {
        normal = &weapon_sprayer;
        black = &weapon_sprayer_black;
    } else if (weapon == 0) {
        normal = &weapon_common;
        black = &weapon_common_black;
    }
    if (!normal) return;
    // With a best level of 7, levels up to 8 get the normal icon and 9 onward the black one.
    if (km::Image* img = levelInfoImg.Get()) img->SetSprite(maxLevelNow + 1 < row.ID ? *black : *normal);
}

// Returns true only when a gift panel was opened, which ends the click. If the template or its
// component is missing it returns false and the tap goes on as usual.
bool ChallengeItem::OfferRegionalGift() {
    // The regional edition's gifts; the switch is off in this edition.
    if (!Global::isCnVersion() || !km::Application::OnAndroid() || !challengeCfg) return false;
    const int32_t M = BestLevel();
    const corvane::Player& player = corvane::Player::instance();
    enum class Gift { None, Currency, Weapon16, Weapon2 };
    Gift gift = Gift::None;
    // The gifts are bound to different ids, so at most one applies. The currency gift also needs M
    // = 6, meaning level 7 is the next one, and no stored receipt key.
    if (id == 7 && M == 6 && !km::Preferences::Instance().HasKey("AlreadyReceived"))
        gift = Gift::Currency;
    else if (id == 25 && !player.IsOwnWeapon(16))
        gift = Gift::Weapon16;
    else if (id == 38 && !player.IsOwnWeapon(2))
        gift = Gift::Weapon2;
    if (gift == Gift::None) return false;
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::GiveGiftsPanel));
    GivingWeaponsPanel* panel = obj ? obj->GetComponent<GivingWeaponsPanel>() : nullptr;
    if (!panel) return false;
    // The panel gets the cell before either give call, so the reference is in place when those
    // run.
    panel->item = GetHandleAs<ChallengeItem>();
    if (gift == Gift::Currency) {
        panel->isWeapon = false;
        panel->OnGiveCurrency();
    } else {
        panel->OnGiveWeapon(gift == Gift::Weapon16 ? 16 : 2, true);
    }
    return true;
}

// The order sets the priority: a gift first, then the rating prompt, then the entry panel. Either
// of the first two ends the click, and a prompt that cannot be made falls through so that the
// level still opens.
void ChallengeItem::OnClick() {
    UIManager::CancelCurrCoroutine();
    if (OfferRegionalGift()) return;
    // The row is tested too, because `id` in a gun cell may be left over from an earlier entry.
    if (challengeCfg && id == Global::assessmentLevel()) {
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::EvaluationOfPromptNew));
        if (ToEvaluate* prompt = obj ? obj->GetComponent<ToEvaluate>() : nullptr) {
            prompt->item = GetHandleAs<ChallengeItem>();
            return;
        }
    }
    OnLevelEnter();
}

void ChallengeItem::OnLevelEnter() {
    // While the best level is 0, or for a gun entry, the chosen level stays as it was.
    if (BestLevel() > 0 && wrapperData.challengeData) Global::currLevel(wrapperData.challengeData->ID);
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::LeveLEnterInfo));
    EnterViewPanel* panel = obj ? obj->GetComponent<EnterViewPanel>() : nullptr;
    if (!panel) return;
    // The panel gets its own data and loader here, so the tap uses what the page last stored in
    // this cell.
    panel->showEnterView(wrapperData, itemworker_);
    if (km::GameObject* controller = km::GameObject::FindWithTag("GameController"))
        obj->GetTransform().SetParent(controller->GetTransform().GetParent(), false);
    if (km::RectTransform* rect = km::GetRectTransform(obj)) {
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
    }
    obj->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

// The scale is set outright, not multiplied, so repeated presses cannot add up and release returns
// to exactly 1.
void ChallengeItem::OnPointerDownBtn() {
    if (km::Button* b = btn.Get()) b->GetTransform().SetLocalScale(glm::vec3(kPressScale));
    Enable(OnClicklight, true);
}

void ChallengeItem::OnPointerUpBtn() {
    if (km::Button* b = btn.Get()) b->GetTransform().SetLocalScale(glm::vec3(1.0f));
    Enable(OnClicklight, false);
}

// Fields and operations are registered under these names; the row, the entry, the loader and the
// drag flag are not among them and are filled at run time.
KM_COMPONENT(
    ChallengeItem, "ChallengeItem", km::Field("text", &ChallengeItem::text),
    km::Field("text_Common", &ChallengeItem::text_Common), km::Field("text_Time", &ChallengeItem::text_Time),
    km::Field("text_time_open", &ChallengeItem::text_time_open),
    km::Field("text_Crown", &ChallengeItem::text_Crown), km::Field("btn", &ChallengeItem::btn),
    km::Field("Bg", &ChallengeItem::Bg), km::Field("bg_Common", &ChallengeItem::bg_Common),
    km::Field("bg_Time", &ChallengeItem::bg_Time), km::Field("Medal", &ChallengeItem::Medal),
    km::Field("startPos", &ChallengeItem::startPos), km::Field("OnClicklight", &ChallengeItem::OnClicklight),
    km::Field("copper", &ChallengeItem::copper), km::Field("silver", &ChallengeItem::silver),
    km::Field("gold", &ChallengeItem::gold), km::Field("btn_Pass", &ChallengeItem::btn_Pass),
    km::Field("btn_curr", &ChallengeItem::btn_curr), km::Field("btn_later", &ChallengeItem::btn_later),
    km::Field("btn_Pass_time", &ChallengeItem::btn_Pass_time),
    km::Field("btn_curr_time", &ChallengeItem::btn_curr_time),
    km::Field("btn_later_time", &ChallengeItem::btn_later_time),
    km::Field("weapon_common", &ChallengeItem::weapon_common),
    km::Field("weapon_common_black", &ChallengeItem::weapon_common_black),
    km::Field("weapon_sprayer", &ChallengeItem::weapon_sprayer),
    km::Field("weapon_sprayer_black", &ChallengeItem::weapon_sprayer_black),
    km::Field("weapon_time", &ChallengeItem::weapon_time),
    km::Field("weapon_time_black", &ChallengeItem::weapon_time_black),
    km::Field("riflt_crown", &ChallengeItem::riflt_crown),
    km::Field("shotGun_crown", &ChallengeItem::shotGun_crown),
    km::Field("levelInfoImg", &ChallengeItem::levelInfoImg),
    km::Field("levelInfoCrown", &ChallengeItem::levelInfoCrown),
    km::Field("go_Common", &ChallengeItem::go_Common), km::Field("go_Time", &ChallengeItem::go_Time),
    km::Field("go_Crown", &ChallengeItem::go_Crown), km::Field("go_Gun", &ChallengeItem::go_Gun),
    km::Field("gun_normal", &ChallengeItem::gun_normal), km::Field("gun_gray", &ChallengeItem::gun_gray),
    km::Field("id", &ChallengeItem::id), km::Field("ani", &ChallengeItem::ani),
    km::Field("maxLevel", &ChallengeItem::maxLevel), km::Op("OnClick", &ChallengeItem::OnClick),
    km::Op("OnLevelEnter", &ChallengeItem::OnLevelEnter));

/*
 * Draws one map cell from its own copy of the cell data and turns a press on a selectable cell
 * into the matching panel. InitData places the cell, calls RefreshCell to draw its state and then
 * starts the floating motion; later state changes need only RefreshCell. BrokenCell empties the
 * copy, after which a press does nothing. Awake has to come before InitData, because it finds the
 * rect and the three tweens that the other methods reach through handles.
 */
#include "modes/dungeon/DungonCellController.h"

#include <string>

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/uifx/TweenMoveRectTransformOffset.h"
#include "frame/util/UtilitySources.h"
#include "modes/dungeon/DungonBulletsPanel.h"
#include "modes/dungeon/DungonManager.h"
#include "modes/dungeon/battle/DungonLevelEnterPanel.h"
#include "modes/dungeon/battle/DungonWeaponPanel.h"
#include "services/bridge/GMSExt.h"
#include "ui/tips/AlertTips.h"

namespace {

constexpr const char* kLevelEnter = "Prefabs/UI/DungonLeveLEnter";
constexpr const char* kWeaponPanel = "Prefabs/UI/DungonWeaponPanel";
constexpr const char* kBulletsPanel = "Prefabs/UI/DungonBulletsPanel";

void Show(const km::Handle<km::GameObject>& h, bool on) {
    if (km::GameObject* o = h.Get()) o->SetActive(on);
}

void ShowImage(const km::Handle<km::Image>& h, bool on) {
    if (km::Image* i = h.Get()) i->GetGameObject()->SetActive(on);
}

// Relies on the kinds being numbered without gaps from Sniper (1) to Born (7). RefreshCell uses it
// as the bounds check for kindInfos.
bool HasKind(DungonType t) {
    return t >= DungonType::Sniper && t <= DungonType::Born;
}

}  // namespace

void DungonCellController::Awake() {
    // Ordered by DungonType less one: Sniper (1) is entry 0 and Born (7) is entry 6. Both boss
    // kinds have their own entry with the same label, which keeps the positions aligned, so a new
    // kind needs its label at the matching place.
    kindInfos = {"Sniper", "Shootgun", "Gun", "Bullet", "Boss", "Boss", "Born"};
    mRectTran = GetGameObject()->GetComponent<km::RectTransform>()
                    ? GetGameObject()->GetComponent<km::RectTransform>()->GetHandleAs<km::RectTransform>()
                    : km::Handle<km::RectTransform>();
    const km::Handle<DungonCellController> me = GetHandleAs<DungonCellController>();
    if (km::Button* b = openBtn.Get())
        b->OnClick().Add([me] {
            if (DungonCellController* c = me.Get()) c->OnPressOpenBtn();
        });
    // Gives an empty handle when the object or its tween is missing; StopBob and RestartBob then
    // skip it.
    auto bobOf = [](km::GameObject* o) {
        auto* t = o ? o->GetComponent<tarvo::TweenMoveRectTransformOffset>() : nullptr;
        return t ? t->GetHandleAs<tarvo::TweenMoveRectTransformOffset>()
                 : km::Handle<tarvo::TweenMoveRectTransformOffset>();
    };
    mCellMove = bobOf(GetGameObject());
    mStandMove = bobOf(standEffect.Get());
    mSelectMove = bobOf(selectEffect.Get());
    Show(chips, false);
}

void DungonCellController::StopBob(const km::Handle<tarvo::TweenMoveRectTransformOffset>& bob) {
    if (tarvo::TweenMoveRectTransformOffset* t = bob.Get()) t->Stop();
}

// Calls SetInitPos ahead of each Play because the object may have moved since the last run:
// InitData places the cell, and StandFlagMove carries the flag elsewhere.
void DungonCellController::RestartBob(const km::Handle<tarvo::TweenMoveRectTransformOffset>& bob) {
    if (tarvo::TweenMoveRectTransformOffset* t = bob.Get()) {
        t->SetInitPos();
        t->Play();
    }
}

void DungonCellController::InitData(const DungonCell& cell) {
    // Random delay, duration and height keep neighbouring cells from floating in step. The x
    // offset is 0, so the motion is purely vertical, and the values are set before RestartBob
    // starts the tween below.
    if (tarvo::TweenMoveRectTransformOffset* bob = mCellMove.Get()) {
        bob->delay = corvane::UtilitySources::Range(0.0f, 0.5f);
        bob->during = corvane::UtilitySources::Range(2.5f, 3.5f);
        bob->offset = glm::vec2(0.0f, corvane::UtilitySources::Range(10.0f, 15.0f));
    }
    if (km::RectTransform* r = mRectTran.Get()) r->SetAnchoredPosition({cell.pos[0], cell.pos[1]});
    RefreshCell(&cell);
    RestartBob(mCellMove);
}

void DungonCellController::RefreshCell(const DungonCell* cell) {
    // A null cell leaves both the picture and the stored copy untouched.
    if (!cell) return;
    // Stored before any drawing because IconIndex reads the kind from this copy.
    mCell = *cell;
    // Everything is switched off first, so each state below names only what it shows and nothing
    // remains from the previous state. Passed adds nothing and leaves the cleared cell.
    Show(focusEffect, false);
    Show(selectEffect, false);
    StopBob(mSelectMove);
    Show(standEffect, false);
    StopBob(mStandMove);
    Show(kindInfoBg, false);
    if (km::Text* t = kindInfo.Get()) t->SetText("");
    Show(floorBg_Black, false);
    HideKindIcon();
    const DungonType type = mCell->dungonType;
    switch (mCell->state) {
        case DungonCellState::Stand:
            Show(focusEffect, true);
            Show(standEffect, true);
            RestartBob(mStandMove);
            break;
        case DungonCellState::Select:
            Show(selectEffect, true);
            RestartBob(mSelectMove);
            // A cell without a kind shows no icon and no label.
            if (type == DungonType::Born || !HasKind(type)) break;
            ShowKindIconByType(type, false);
            // The checks above keep the index in range: Bullet (4) reads entry 3, "Bullet".
            if (km::Text* t = kindInfo.Get()) t->SetText(kindInfos[static_cast<size_t>(type) - 1]);
            Show(kindInfoBg, true);
            break;
        case DungonCellState::CanSee:
            ShowKindIconByType(type, true);
            Show(floorBg_Black, true);
            break;
        case DungonCellState::Other:
            // A Sniper or Shotgun cell gives nothing away here but its dark floor, and neither
            // does a boss cell whose level is already chosen. A Bullet cell with levelID 0 does
            // show its greyed icon.
            if (mCell->levelID == 0 && type != DungonType::Sniper && type != DungonType::Shotgun)
                ShowKindIconByType(type, true);
            Show(floorBg_Black, true);
            break;
        case DungonCellState::Passed:
            break;
    }
}

// Maps the stored cell to a position in kindIcons, with -1 for no icon. This is not the label
// order of kindInfos: a boss icon depends on the cell's box, so boxIndex 1 gives 4 and boxIndex 2
// gives 5, whichever boss kind it is.
int DungonCellController::IconIndex() const {
    if (!mCell) return -1;
    switch (mCell->dungonType) {
        case DungonType::Sniper:
            return 0;
        case DungonType::Shotgun:
            return 1;
        case DungonType::GunFactory:
            return 2;
        case DungonType::Bullet:
            return 3;
        case DungonType::BossSniper:
        case DungonType::BossShootgun:
            return mCell->boxIndex + 3;
        case DungonType::Born:
            return -1;
        default:
            return 0;
    }
}

// The icon follows the kind in mCell, not the argument, so mCell must be set before the call.
void DungonCellController::ShowKindIconByType(DungonType, bool isGray) {
    const int index = IconIndex();
    // Covers the -1 case and also a boxIndex beyond the icons set on the template.
    if (index < 0 || index >= static_cast<int>(kindIcons.size())) return;
    ShowImage(kindIcons[static_cast<size_t>(index)], true);
    // The grey list is checked separately as it may be shorter. The normal icon stays active in
    // either case; isGray only adds or removes the grey one.
    if (static_cast<size_t>(index) < kindIcons_gray.size())
        ShowImage(kindIcons_gray[static_cast<size_t>(index)], isGray);
}

void DungonCellController::HideKindIcon() {
    for (const auto& icon : kindIcons)
        ShowImage(icon, false);
    for (const auto& icon : kindIcons_gray)
        ShowImage(icon, false);
}

// Leaves mCellMove running, so the floor keeps floating after its markings are gone.
void DungonCellController::HideCellInfo() {
    StopBob(mStandMove);
    StopBob(mSelectMove);
    Show(focusEffect, false);
    Show(selectEffect, false);
    Show(standEffect, false);
    Show(kindInfoBg, false);
    Show(floorBg_Black, false);
    if (km::Text* t = kindInfo.Get()) t->SetText("");
    HideKindIcon();
}

void DungonCellController::BrokenCell() {
    // An empty mCell is what marks the cell as broken: OnPressOpenBtn returns early and IconIndex
    // gives -1.
    mCell.reset();
    HideCellInfo();
    if (km::Image* floor = floorBg.Get()) {
        km::Transform& t = floor->GetGameObject()->GetTransform();
        // GetChild(0) is reached only when there is a child to switch off. The floor object itself
        // stays active, since it has to show the new material.
        if (t.GetChildCount() > 0) t.GetChild(0)->GetGameObject()->SetActive(false);
        floor->material = meltMat;
    }
    if (km::Button* b = openBtn.Get()) b->interactable = false;
}

void DungonCellController::Resort(int index) {
    GetTransform().SetSiblingIndex(index);
}

void DungonCellController::StandFlagMove(const glm::vec3& pos, std::function<void()> callback) {
    km::GameObject* flag = standEffect.Get();
    // The bob and the move would both drive the flag's position, so the bob stops first and
    // resumes once the flag has arrived.
    StopBob(mStandMove);
    if (!flag) {
        // With no flag to move, the callback runs at once so that the caller's sequence continues.
        if (callback) callback();
        return;
    }
    const km::Handle<DungonCellController> me = GetHandleAs<DungonCellController>();
    // The handle guards only the bob: when the move completes, the callback runs even if this
    // controller has been destroyed.
    standTween_ = km::Tweens::Move(flag, pos, 1.0).OnComplete([me, callback = std::move(callback)] {
        if (DungonCellController* c = me.Get()) RestartBob(c->mStandMove);
        if (callback) callback();
    });
}

// Falls back to the cell's own position without a flag. This is a transform position, as
// StandFlagMove takes, and not interchangeable with the anchored position from GetCellPos.
glm::vec3 DungonCellController::GetStandFlagPos() const {
    const km::GameObject* flag = standEffect.Get();
    return flag ? flag->GetTransform().GetPosition() : GetTransform().GetPosition();
}

glm::vec2 DungonCellController::GetCellPos() const {
    const km::RectTransform* r = mRectTran.Get();
    return r ? r->GetAnchoredPosition() : glm::vec2(0.0f);
}

void DungonCellController::OnPressOpenBtn() {
    if (!mCell || mCell->state != DungonCellState::Select) return;
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
    const DungonType type = mCell->dungonType;
    // Battle kinds are tested as a group because all four open the same panel. A Born cell or one
    // without a kind opens nothing, yet the press is still reported below.
    if (DungonCell::IsBattle(type)) {
        EnterLevel();
    } else if (type == DungonType::GunFactory) {
        EnterGunFactory();
    } else if (type == DungonType::Bullet) {
        OpenBulletBox();
    }
    // Checked again because the panel code above has run in between and mCell may have been reset
    // by it. The report is also sent when EnterLevel showed only the no-bullets tip.
    if (!mCell) return;
    GMSExt::OnClickDungeonGrid(corvane::Player::instance().GetDungonRound(), mCell->rowNum, mCell->infoID,
                               static_cast<int32_t>(mCell->dungonType));
}

void DungonCellController::EnterLevel() {
    // Tested before the panel is created, so a player without bullets gets the tip alone.
    if (DungonManager::Instance().IsEmptyBullet()) {
        AlertTips::ShowTips(kNoBulletTip, glm::vec3(0.0f));
        return;
    }
    km::GameObject* obj = UnPackTemplates::Instantiate(kLevelEnter);
    if (DungonLevelEnterPanel* panel = obj ? obj->GetComponent<DungonLevelEnterPanel>() : nullptr)
        panel->OnInit(mCell ? mCell->levelID : 0, mCell ? mCell->infoID : 0);
}

void DungonCellController::EnterGunFactory() {
    km::GameObject* obj = UnPackTemplates::Instantiate(kWeaponPanel);
    if (DungonWeaponPanel* panel = obj ? obj->GetComponent<DungonWeaponPanel>() : nullptr)
        panel->OnInitData(mCell ? mCell->infoID : 0);
}

void DungonCellController::OpenBulletBox() {
    km::GameObject* obj = UnPackTemplates::Instantiate(kBulletsPanel);
    // The value passed as the cell index is the info id, which is the slot index plus 1: the cell
    // in slot 4 passes 5.
    if (DungonBulletsPanel* panel = obj ? obj->GetComponent<DungonBulletsPanel>() : nullptr)
        panel->OnInitBySupply(mCell ? mCell->infoID : 0);
}

// kindInfos and the tween handles are not registered here because Awake fills them.
KM_COMPONENT(DungonCellController, "DungonCellController",
             km::Field("openBtn", &DungonCellController::openBtn),
             km::Field("floorBg", &DungonCellController::floorBg),
             km::Field("floorBg_Black", &DungonCellController::floorBg_Black),
             km::Field("focusEffect", &DungonCellController::focusEffect),
             km::Field("selectEffect", &DungonCellController::selectEffect),
             km::Field("standEffect", &DungonCellController::standEffect),
             km::Field("kindIcons", &DungonCellController::kindIcons),
             km::Field("kindIcons_gray", &DungonCellController::kindIcons_gray),
             km::Field("kindInfoBg", &DungonCellController::kindInfoBg),
             km::Field("kindInfo", &DungonCellController::kindInfo),
             km::Field("chips", &DungonCellController::chips),
             km::Field("meltMat", &DungonCellController::meltMat),
             km::Op("OnPressOpenBtn", &DungonCellController::OnPressOpenBtn));

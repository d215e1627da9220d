/*
 * Turns the manager's map data and the player's saved progress into cell views, a gun strip, a
 * countdown and an award box. Awake connects the buttons and message listeners, and Start decides
 * on a renewal, builds the views and applies a battle just won. Update ticks the countdown and
 * eases the map and the strip towards targets that the drag and arrow handlers merely set. A move
 * changes the manager's data at once, but the views only when the stand marker arrives. Cells are
 * found by info id through cellDict, so the views must exist before the map can be centred or a
 * move shown.
 */
#include "modes/dungeon/DungonController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/events/Messenger.h"
#include "engine/res/Resources.h"
#include "engine/scene/Events.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/Text.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "frame/util/CorvaneUtils.h"
#include "menu/UIBookMarkPanel.h"
#include "modes/dungeon/DungonBossAwardItemCtrl.h"
#include "modes/dungeon/DungonCellController.h"
#include "modes/dungeon/DungonOwnWeaponItemCtrl.h"

using corvane::Player;

namespace {

void PlayButton() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
}

void Show(const km::Handle<km::GameObject>& h, bool on) {
    if (km::GameObject* o = h.Get()) o->SetActive(on);
}

void Usable(const km::Handle<km::Button>& h, bool on) {
    if (km::Button* b = h.Get()) b->interactable = on;
}

// The click handler captures a handle, not a raw pointer, and resolves it at each click, so a
// click that outlives the controller does nothing. A button that is not set is skipped.
void Wire(const km::Handle<km::Button>& button, const km::Handle<DungonController>& me,
          void (DungonController::*op)()) {
    if (km::Button* b = button.Get())
        b->OnClick().Add([me, op] {
            if (DungonController* c = me.Get()) (c->*op)();
        });
}

// "Expirte Time" followed by the colon and the time left (empty at 0 or less).
std::string CountdownText(int32_t left, bool fullWidthColon) {
    return std::string("Expirte Time") + (fullWidthColon ? "\xEF\xBC\x9A" : ":") +
           corvane::Utils::ParseTimeSeconds(left, true);
}

// Stored start plus period minus now. With a period of 172800 s, a start 100000 s ago leaves
// 72800; a start 200000 s ago gives -27200, so callers must treat 0 and below as expired.
int32_t LeftOfPeriod() {
    // Widened to 64 bits before the addition, so that start plus period cannot overflow a 32-bit
    // integer.
    const int64_t left = int64_t{Player::instance().GetDungonRefreshTime()} +
                         DungonManager::DungonRefreshTime - corvane::Utils::timestamp();
    return static_cast<int32_t>(left);
}

// Gives null for a missing template, a missing parent or a failed copy alike, so callers need a
// single check before they look for their component.
km::GameObject* Make(const km::TemplateRef& tmpl, const km::Handle<km::RectTransform>& parent) {
    km::RectTransform* p = parent.Get();
    if (!tmpl || !p) return nullptr;
    km::GameObject* obj = km::Instantiate(*tmpl, &p->GetGameObject()->GetTransform());
    if (obj) obj->GetTransform().SetLocalScale(glm::vec3(1.0f));
    return obj;
}

}  // namespace

// ---- Creation and opening ----

void DungonController::Awake() {
    const km::Handle<DungonController> me = GetHandleAs<DungonController>();
    Wire(closePassLevelBtn, me, &DungonController::QuitToMain);
    Wire(openTipsBtn, me, &DungonController::OpenTips);
    Wire(closeTipsBtn, me, &DungonController::CloseTips);
    Wire(closeTipsMask, me, &DungonController::CloseTips);
    Wire(openAwardBoxBtn, me, &DungonController::OnPressOpenBoxBtn);
    Wire(closeAwardBoxBtn, me, &DungonController::OnPressCloseBoxBtn);
    Wire(backBtn, me, &DungonController::OnPressBackBtn);
    Wire(leftBtn, me, &DungonController::OnClickLeftBtn);
    Wire(rightBtn, me, &DungonController::OnClickRightBtn);

    using km::Messenger;
    // The message carries the goto cell first and the previous stand cell second. Both are
    // int32_t, so a sender that swaps them still compiles and moves the marker the wrong way.
    listeners_.push_back(Messenger::AddListener<int32_t, int32_t>(
        DungonManager::REFRESH_DUNGON_CELL, [me](int32_t gotoCell, int32_t preStand) {
            if (DungonController* c = me.Get()) c->OnRefreshDungonCell(gotoCell, preStand);
        }));
    listeners_.push_back(Messenger::AddListener<>(DungonManager::REFRESH_DUNGON_OWN_BULLETS, [me] {
        if (DungonController* c = me.Get()) c->ResetOwnGunBullets();
    }));
    listeners_.push_back(
        Messenger::AddListener<int32_t>(DungonManager::ADD_DUNGON_OWN_GUN, [me](int32_t weapon) {
            if (DungonController* c = me.Get()) c->AddOwnGun(weapon);
        }));
    Messenger::MarkAsPermanent(DungonManager::REFRESH_DUNGON_CELL);
    Messenger::MarkAsPermanent(DungonManager::REFRESH_DUNGON_OWN_BULLETS);
    Messenger::MarkAsPermanent(DungonManager::ADD_DUNGON_OWN_GUN);

    // Drag positions are measured in this rectangle's local space. Without a RectTransform on the
    // object canvasRect stays empty and the drag handlers return early.
    if (auto* rect = GetGameObject()->GetComponent<km::RectTransform>())
        canvasRect = rect->GetHandleAs<km::RectTransform>();
    // The arrows scroll the very transform that holds the gun items, so moving it carries the
    // whole strip.
    mScrollContent = gunParent;
}

void DungonController::OnDestroy() {
    for (const km::ListenerHandle& h : listeners_)
        km::Messenger::RemoveListener(h);
    listeners_.clear();
}

void DungonController::Start() {
    Player& player = Player::instance();
    DungonManager& manager = DungonManager::Instance();
    if (km::Text* t = textGolds.Get()) t->SetText(Global::CurrencyScaleConversion(player.dollars()));
    if (km::Text* t = textTalentPoint.Get())
        t->SetText(Global::CurrencyScaleConversion(player.GetTalentPoint()));
    // Hidden before any early return below, so each way out of Start leaves only the panels it
    // opened itself.
    Show(boxCanvas, false);
    Show(tips, false);
    Show(passLvPanel, false);

    // Declared outside the write scope because the award is worked out after the scope has closed.
    int32_t won = 0;
    {
        // The renewal, the won cell's finish and its clearing reach the file in one write: a kill
        // in between can neither apply the cell twice nor apply it to a new period.
        Player::WriteScope batch(player);
        const int32_t start = player.GetDungonRefreshTime();
        const int32_t left = LeftOfPeriod();
        const bool renew = start == 0 || left <= 0;
        // On a renewal the computed rest is 0 or less, or meaningless without a start, so the full
        // period is used. Update ticks only while this value is above 0.
        mLeftTime = renew ? DungonManager::DungonRefreshTime : left;
        manager.BuildDungon(renew);
        if (manager.IsPassFinalBoss()) {
            Show(passLvPanel, true);
            // 0 keeps Update from ticking, so the map is not renewed behind the passed-level
            // panel. With no views built, a move message also ends at its missing-view check.
            mLeftTime = 0;
            return;
        }
        // Read after BuildDungon, as RefreshAllUI does too, so that the id is the one stored once
        // the map has been built.
        standInfoID = player.GetDungonStandInfoID();
        ShowOwnGun();
        if (km::RectTransform* content = cellParent.Get())
            content->SetSizeDelta({0.0f, static_cast<float>(manager.bgHeight)});
        CreateCells();
        ShowCountdown(true);
        // Must follow both the sizing of the content and CreateCells: it looks up the stand cell's
        // view and clamps by the map height.
        CaculateStandIndexPos(standInfoID);

        // 0 or less means no won battle is waiting, and Start ends here.
        won = player.GetLastDungonLevelCellInfoID();
        if (won <= 0) return;
        // After a renewal the id comes from the previous map, so no cell is finished and the
        // marker stays put. The stored id is cleared either way, or the next opening would apply
        // it again.
        if (!renew) manager.FinishBattleLevelCell(won);
        player.SetLastDungonLevelCellInfoID(0);
        if (!renew) OnRefreshDungonCell(won, standInfoID);
    }
    bossAward = manager.GenerateBossAward(won);
    if (bossAward) OpenBoxCanvas();
}

// Appends to cellList and fills cellDict, so a rebuild must call ClearCell first. Both hold
// handles to the same views: the list keeps the creation order, the dictionary serves lookups by
// info id.
void DungonController::CreateCells() {
    km::GameObject* source = prefab.Get();
    km::RectTransform* content = cellParent.Get();
    if (!source || !content) return;
    for (auto& [id, cell] : DungonManager::Instance().GetDungonDict()) {
        km::GameObject* obj = km::Instantiate(*source, &content->GetGameObject()->GetTransform());
        if (!obj) continue;
        obj->SetName("Cell_" + std::to_string(id));
        obj->GetTransform().SetLocalScale(glm::vec3(1.0f));
        // Activated explicitly, so that an inactive source object still yields visible cells.
        obj->SetActive(true);
        DungonCellController* view = obj->GetComponent<DungonCellController>();
        if (!view) continue;
        view->InitData(cell);
        const auto h = view->GetHandleAs<DungonCellController>();
        cellList.push_back(h);
        cellDict[id] = h;
    }
    // The first cell of the map is drawn on top of every later one.
    const int count = static_cast<int>(cellList.size());
    // With 3 views the indices are 2, 1 and 0, so the first one made gets the highest.
    for (int i = 0; i < count; ++i)
        if (DungonCellController* v = cellList[static_cast<size_t>(i)].Get()) v->Resort(count - 1 - i);
}

// Shows mLeftTime as it stands, so set that first. It also restarts the one-second timer, which
// puts the next tick a full second away.
void DungonController::ShowCountdown(bool fullWidthColon) {
    if (km::Text* t = expiredTime.Get()) t->SetText(CountdownText(mLeftTime, fullWidthColon));
    mLastDelta = static_cast<float>(km::Time::RealTime());
}

// Null both for an unknown id and for a view already destroyed, so one check by the caller covers
// both.
DungonCellController* DungonController::CellView(int32_t infoID) const {
    auto it = cellDict.find(infoID);
    return it == cellDict.end() ? nullptr : it->second.Get();
}

// ---- Every frame ----

void DungonController::Update() {
    if (mLeftTime > 0) {
        const auto now = static_cast<float>(km::Time::RealTime());
        // After a long pause this passes once, not once per missed second, because the timer is
        // then set to the present time.
        if (now - mLastDelta >= 1.0f) {
            mLastDelta = now;
            // The time left comes from the stored start and the wall clock, not from counting
            // ticks, so a pause of any length shows what is really left.
            mLeftTime = LeftOfPeriod();
            if (km::Text* t = expiredTime.Get()) t->SetText(CountdownText(mLeftTime, false));
            // RefreshAllUI sets mLeftTime back to the full period, so an expiry renews the map
            // once and the countdown goes on.
            if (mLeftTime <= 0) RefreshAllUI();
        }
    }
    const auto dt = static_cast<float>(km::Time::DeltaTime());
    if (mIsScroll) {
        if (km::RectTransform* strip = mScrollContent.Get()) {
            const glm::vec2 p = strip->GetAnchoredPosition();
            // Covers a share of the remaining way each frame. At speed 10 and a frame of 0.016 s
            // the share is 0.16, so a move from 0 to -140 first reaches -22.4. The clamp to 1
            // keeps a slow frame from overshooting: 0.2 s would give 2, and lands on the target
            // instead.
            const float x = p.x + (mScrollTargetPosX - p.x) * std::clamp(scrollSpeed * dt, 0.0f, 1.0f);
            strip->SetAnchoredPosition({x, p.y});
            // Clearing the flag also lets the arrow buttons work again, as they ignore presses
            // during a scroll.
            if (std::fabs(x - mScrollTargetPosX) < 0.1f) mIsScroll = false;
        } else {
            mIsScroll = false;
        }
    }
    if (mIsDragBg) {
        if (km::RectTransform* content = cellParent.Get()) {
            const glm::vec2 p = content->GetAnchoredPosition();
            const float y = p.y + (targetPos.y - p.y) * std::clamp(dragSpeed * dt, 0.0f, 1.0f);
            // Unlike the strip, the map is set exactly on its target once it is within 0.1, and
            // its x goes back to 0.
            if (std::fabs(y - targetPos.y) < 0.1f) {
                content->SetAnchoredPosition({0.0f, targetPos.y});
                mIsDragBg = false;
            } else {
                content->SetAnchoredPosition({p.x, y});
            }
        } else {
            mIsDragBg = false;
        }
    }
}

// ---- Renewal while open ----

void DungonController::RefreshAllUI() {
    // The manager rebuilds first, because the stand id, the guns, the map height and the cells are
    // all read afterwards. Old items and views are removed before new ones are made, since both
    // builders only append.
    DungonManager& manager = DungonManager::Instance();
    manager.BuildDungon(true);
    standInfoID = Player::instance().GetDungonStandInfoID();
    ClearAllGun();
    ShowOwnGun();
    if (km::RectTransform* content = cellParent.Get())
        content->SetSizeDelta({0.0f, static_cast<float>(manager.bgHeight)});
    ClearCell();
    CreateCells();
    mLeftTime = DungonManager::DungonRefreshTime;
    ShowCountdown(true);
    CaculateStandIndexPos(standInfoID);
    // An award not yet taken goes with the old map: pressing the open button after this grants
    // nothing.
    bossAward.reset();
}

void DungonController::CaculateStandIndexPos(int32_t standID) {
    const int32_t bg = DungonManager::Instance().bgHeight;
    // The y at which the stand cell should sit. For a map 2000 high this is (1136 - 2000) / 2 =
    // -432.
    centerPos = glm::vec2(0.0f, static_cast<float>((TargetScreenHeight - bg) / 2));
    DungonCellController* view = CellView(standID);
    km::RectTransform* content = cellParent.Get();
    if (!view || !content) return;
    const float viewY = view->GetCellPos().y;
    // A cell at or below the centre line needs no shift, and the map stays where it is.
    if (viewY <= centerPos.y) return;
    // Continuing with height 2000 and the content at 0: a cell at -100 gives y = -332, which is
    // kept, while a cell at 500 gives -932, which is clamped to -864, the lower limit of 1136 -
    // 2000.
    float y = content->GetAnchoredPosition().y + (centerPos.y - viewY);
    if (y > 0.0f) {
        y = 0.0f;
    } else if (y < static_cast<float>(TargetScreenHeight - bg)) {
        y = static_cast<float>(TargetScreenHeight - bg);
    }
    content->SetAnchoredPositionY(y);
}

// ---- Dragging the map ----

void DungonController::OnBeginDrag(const km::PointerEvent& e) {
    if (BoxShown()) return;
    km::RectTransform* rect = canvasRect.Get();
    km::RectTransform* content = cellParent.Get();
    glm::vec2 p;
    if (!rect || !content ||
        !km::RectUtility::ScreenPointToLocalPoint(*rect, e.position, km::RectUtility::EventCameraOf(*rect),
                                                  p))
        return;
    // Remembers the distance between map and finger, so the map does not jump to the touch.
    // Content at -300 touched at 50 gives -350; a finger then at 120 puts the target at -230.
    offset = content->GetAnchoredPosition() - p;
}

// Sets only the target and the flag; Update does the moving. The target is clamped here, so the
// easing cannot lead past the map's ends.
void DungonController::OnDrag(const km::PointerEvent& e) {
    if (BoxShown()) return;
    km::RectTransform* rect = canvasRect.Get();
    glm::vec2 p;
    if (!rect || !km::RectUtility::ScreenPointToLocalPoint(*rect, e.position,
                                                           km::RectUtility::EventCameraOf(*rect), p))
        return;
    const float low = static_cast<float>(TargetScreenHeight - DungonManager::Instance().bgHeight);
    float y = (offset + p).y;
    if (y > 0.0f) {
        y = 0.0f;
    } else if (y < low) {
        y = low;
    }
    targetPos = glm::vec2(0.0f, y);
    mIsDragBg = true;
}

// mIsDragBg is left set on purpose of the easing: the map glides on to the last target after the
// finger lifts, and Update clears the flag on arrival.
void DungonController::OnEndDrag(const km::PointerEvent&) {
    if (BoxShown()) return;
    offset = glm::vec2(0.0f);
}

// Reads the box's own active flag. A box that is not set counts as hidden, so dragging still
// works.
bool DungonController::BoxShown() const {
    const km::GameObject* box = boxCanvas.Get();
    return box && box->IsActiveSelf();
}

// ---- The gun strip ----

void DungonController::ShowOwnGun() {
    // Loaded on first use and kept. AddOwnGun does not load it and does nothing until this has
    // succeeded.
    if (!ownGunPrefab) ownGunPrefab = km::Resources::Load<km::Template>(kOwnWeaponItem);
    std::vector<int32_t> guns;
    // The ids are copied out first, so the player's bullet map is not being iterated while items
    // are created and initialised.
    for (const auto& e : Player::instance().Info().dungonbullets())
        guns.push_back(e.key());
    for (int32_t id : guns) {
        km::GameObject* obj = Make(ownGunPrefab, gunParent);
        DungonOwnWeaponItemCtrl* item = obj ? obj->GetComponent<DungonOwnWeaponItemCtrl>() : nullptr;
        if (!item) continue;
        obj->SetName(std::to_string(id));
        item->InitData(id);
        ownGuns.push_back(item->GetHandleAs<DungonOwnWeaponItemCtrl>());
    }
}

void DungonController::AddOwnGun(int32_t weaponID) {
    if (!ownGunPrefab) return;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    // A weapon id without a table row gets no item.
    if (!tables || !tables->GetWeaponByid(weaponID)) return;
    km::GameObject* obj = Make(ownGunPrefab, gunParent);
    DungonOwnWeaponItemCtrl* item = obj ? obj->GetComponent<DungonOwnWeaponItemCtrl>() : nullptr;
    if (!item) return;
    obj->SetName(std::to_string(weaponID));
    item->InitData(weaponID);
    ownGuns.push_back(item->GetHandleAs<DungonOwnWeaponItemCtrl>());
    // The new gun comes first on screen but last in ownGuns. The two orders may differ because the
    // code here uses the list only for its size and to visit every item.
    obj->GetTransform().SetAsFirstSibling();
}

void DungonController::ResetOwnGunBullets() {
    for (const auto& h : ownGuns)
        if (DungonOwnWeaponItemCtrl* item = h.Get()) item->ResetBullets();
}

// Removes every child of the strip, whether or not ownGuns lists it. The list is emptied too,
// because OnClickLeftBtn takes its scroll limit from the list's size.
void DungonController::ClearAllGun() {
    if (km::RectTransform* parent = gunParent.Get()) {
        km::Transform& t = parent->GetGameObject()->GetTransform();
        // Runs from the last child down, since DestroyImmediate shrinks the child list; counting
        // up would skip the child that slides into the freed index.
        for (int i = t.GetChildCount() - 1; i >= 0; --i)
            km::GameObject::DestroyImmediate(t.GetChild(i)->GetGameObject());
    }
    ownGuns.clear();
}

void DungonController::OnClickLeftBtn() {
    if (mIsScroll) return;
    km::RectTransform* strip = mScrollContent.Get();
    if (!strip) return;
    mScrollTargetPosX = strip->GetAnchoredPosition().x - gunWidth;
    // With 6 guns the limit is (4 - 6) * 140 = -280: a press at -140 aims at -280 and is taken,
    // one at -280 aims at -420 and is dropped. With 4 guns or fewer the limit is 0 or more, so a
    // strip at 0 does not move.
    const float limit = static_cast<float>(4 - static_cast<int>(ownGuns.size())) * gunWidth;
    if (mScrollTargetPosX < limit) {
        mScrollTargetPosX = limit;
        return;
    }
    mIsScroll = true;
}

void DungonController::OnClickRightBtn() {
    if (mIsScroll) return;
    km::RectTransform* strip = mScrollContent.Get();
    if (!strip) return;
    // Stops at 0: from -60 the step would reach 80 and is cut to 0. At 0 already, Update ends the
    // scroll in its next run.
    mScrollTargetPosX = std::min(strip->GetAnchoredPosition().x + gunWidth, 0.0f);
    mIsScroll = true;
}

// ---- The cells ----

void DungonController::ClearCell() {
    // DestroyImmediate removes the old views before CreateCells adds new ones under the same
    // parent.
    for (const auto& h : cellList)
        if (DungonCellController* v = h.Get()) km::GameObject::DestroyImmediate(v->GetGameObject());
    cellList.clear();
    cellDict.clear();
}

void DungonController::OnRefreshDungonCell(int32_t gotoCellInfoID, int32_t preStandInfoID) {
    DungonCellController* pre = CellView(preStandInfoID);
    DungonCellController* dest = CellView(gotoCellInfoID);
    // Both views are needed for the travel; if either is missing, neither data nor views change.
    if (!pre || !dest) return;
    DungonManager& manager = DungonManager::Instance();
    // The data takes its new states before the marker sets off; the two cells are redrawn from it
    // in the callback.
    manager.RefreshDungonCellData(preStandInfoID, DungonCellState::Passed);
    manager.RefreshDungonCellData(gotoCellInfoID, DungonCellState::Stand);
    dest->HideCellInfo();
    const km::Handle<DungonController> me = GetHandleAs<DungonController>();
    // Captures ids and a handle instead of the views or cells, because a renewal may replace them
    // during the travel. The callback looks everything up again and stops if the controller is
    // gone.
    pre->StandFlagMove(dest->GetStandFlagPos(), [me, gotoCellInfoID, preStandInfoID] {
        DungonController* c = me.Get();
        if (!c) return;
        auto& dict = DungonManager::Instance().GetDungonDict();
        auto cellOf = [&dict](int32_t id) -> const DungonCell* {
            auto it = dict.find(id);
            return it == dict.end() ? nullptr : &it->second;
        };
        if (DungonCellController* v = c->CellView(preStandInfoID)) v->RefreshCell(cellOf(preStandInfoID));
        if (DungonCellController* v = c->CellView(gotoCellInfoID)) v->RefreshCell(cellOf(gotoCellInfoID));
        const DungonCell* dest = cellOf(gotoCellInfoID);
        if (!dest) return;
        // Copied because the calls below alter the manager's cells, and removing one could
        // invalidate references into them.
        const std::vector<int32_t> broken = dest->brokenCellIndex;
        const std::vector<int32_t> links = dest->linkCellIndex;
        const std::vector<int32_t> sights = dest->seeCellIndex;
        c->ShowBrokenCell(broken);
        // Links go before sights: ShowSeeCell takes only cells whose view is still Other, so a
        // cell in both lists is meant to end up selectable.
        c->ShowSelectedCell(links);
        c->ShowSeeCell(sights);
    });
}

// The cell's data goes together with its view; an id without a view is skipped and its data stays.
void DungonController::ShowBrokenCell(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) {
        DungonCellController* v = CellView(id);
        if (!v) continue;
        DungonManager::Instance().RemoveBrokenCellData(id);
        v->BrokenCell();
    }
}

void DungonController::ShowSelectedCell(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) {
        DungonCellController* v = CellView(id);
        if (!v) continue;
        // Draws from the cell that the manager returns, so view and data get the same state. The
        // earlier state is not checked, unlike in ShowSeeCell.
        v->RefreshCell(DungonManager::Instance().RefreshDungonCellData(id, DungonCellState::Select));
    }
}

void DungonController::ShowSeeCell(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) {
        DungonCellController* v = CellView(id);
        // Only an Other cell is raised to CanSee; otherwise a Passed, Stand or Select cell would
        // drop back to merely visible. A broken view has no cell and is skipped here.
        if (!v || !v->GetCell() || v->GetCell()->state != DungonCellState::Other) continue;
        v->RefreshCell(DungonManager::Instance().RefreshDungonCellData(id, DungonCellState::CanSee));
    }
}

// ---- The boss award box ----

void DungonController::OpenBoxCanvas() {
    Show(boxCanvas, true);
    // OnPressOpenBoxBtn switches this button off, so it must be enabled each time the box opens.
    Usable(openAwardBoxBtn, true);
    if (!bossAwardPrefab) bossAwardPrefab = km::Resources::Load<km::Template>(kBossAwardItem);
    if (!bossAward) return;
    km::GameObject* parentObj = awardParent.Get();
    if (!bossAwardPrefab || !parentObj) return;
    auto make = [&]() -> DungonBossAwardItemCtrl* {
        km::GameObject* obj = km::Instantiate(*bossAwardPrefab, &parentObj->GetTransform());
        if (!obj) return nullptr;
        obj->GetTransform().SetLocalScale(glm::vec3(1.0f));
        return obj->GetComponent<DungonBossAwardItemCtrl>();
    };
    const BossAward& a = *bossAward;
    // Talent points and gold get an item even when the amount is 0; a fragment gets one only with
    // an id above 0.
    if (DungonBossAwardItemCtrl* item = make()) item->InitPointData(a.talentNum);
    if (DungonBossAwardItemCtrl* item = make()) item->InitGoldData(a.gold);
    if (a.weaponFragmentID > 0)
        if (DungonBossAwardItemCtrl* item = make())
            item->InitWeaponData(a.weaponFragmentID, a.weaponFragmentCount);
    if (a.equipFragmentID > 0)
        if (DungonBossAwardItemCtrl* item = make())
            item->InitFragmentData(a.equipFragmentID, a.equipFragmentCount);
}

namespace {

// Goes backwards for the same reason as ClearAllGun: each destroyed child shortens the list.
void ClearAwardItems(const km::Handle<km::GameObject>& parent) {
    km::GameObject* p = parent.Get();
    if (!p) return;
    km::Transform& t = p->GetTransform();
    for (int i = t.GetChildCount() - 1; i >= 0; --i)
        km::GameObject::DestroyImmediate(t.GetChild(i)->GetGameObject());
}

}  // namespace

void DungonController::OnPressOpenBoxBtn() {
    PlayButton();
    Usable(openAwardBoxBtn, false);
    // The award is granted once: it is gone from the screen as it is granted.
    const std::optional<BossAward> award = std::exchange(bossAward, std::nullopt);
    if (award) {
        Player& player = Player::instance();
        bool owned = false;
        {
            // Gold, talent points and fragments are saved in one write, so an interruption cannot
            // leave just part of the award stored.
            Player::WriteScope batch(player);
            player.SetDollars(player.dollars() + award->gold);
            player.SetTalentPoint(player.GetTalentPoint() + award->talentNum);
            owned = DungonManager::Instance().AddWeaponFragment(award->weaponFragmentID,
                                                                award->weaponFragmentCount);
            if (award->equipFragmentID > 0)
                player.AddEquipmentFragments(award->equipFragmentID, award->equipFragmentCount);
        }
        // The strip changes only after the write scope has closed, and only if AddWeaponFragment
        // returned true.
        if (owned) AddOwnGun(award->weaponFragmentID);
    }
    ClearAwardItems(awardParent);
    Show(boxCanvas, false);
}

void DungonController::OnPressCloseBoxBtn() {
    PlayButton();
    ClearAwardItems(awardParent);
    Show(boxCanvas, false);
    // Enabled again for the next opening, whichever way this one ended.
    Usable(openAwardBoxBtn, true);
    // A closed box is lost.
    bossAward.reset();
}

// ---- Help panel and leaving ----

void DungonController::OpenTips() {
    PlayButton();
    Show(tips, true);
}

void DungonController::CloseTips() {
    PlayButton();
    Show(tips, false);
}

void DungonController::OnPressBackBtn() {
    PlayButton();
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::UIBookMarkPanel));
    // The menu panel is initialised before its tab is chosen. If it cannot be created, this screen
    // is still destroyed below.
    if (UIBookMarkPanel* bar = obj ? obj->GetComponent<UIBookMarkPanel>() : nullptr) {
        bar->OnInit();
        bar->OnClickBtnTargetPractice();
    }
    km::GameObject::Destroy(GetGameObject());
}

void DungonController::QuitToMain() {
    OnPressBackBtn();
}

// Registers the members under the given names. canvasRect and mScrollContent are not listed
// because Awake fills them, and the cell and gun lists are built at run time.
KM_COMPONENT(
    DungonController, "DungonController",
    km::Field("closePassLevelBtn", &DungonController::closePassLevelBtn),
    km::Field("passLvPanel", &DungonController::passLvPanel), km::Field("tips", &DungonController::tips),
    km::Field("closeTipsBtn", &DungonController::closeTipsBtn),
    km::Field("openTipsBtn", &DungonController::openTipsBtn),
    km::Field("closeTipsMask", &DungonController::closeTipsMask),
    km::Field("backBtn", &DungonController::backBtn), km::Field("gunParent", &DungonController::gunParent),
    km::Field("expiredTime", &DungonController::expiredTime), km::Field("prefab", &DungonController::prefab),
    km::Field("cellParent", &DungonController::cellParent),
    km::Field("boxCanvas", &DungonController::boxCanvas),
    km::Field("openAwardBoxBtn", &DungonController::openAwardBoxBtn),
    km::Field("closeAwardBoxBtn", &DungonController::closeAwardBoxBtn),
    km::Field("awardParent", &DungonController::awardParent),
    km::Field("boxIcon_close", &DungonController::boxIcon_close),
    km::Field("boxIcon_open", &DungonController::boxIcon_open),
    km::Field("leftBtn", &DungonController::leftBtn), km::Field("rightBtn", &DungonController::rightBtn),
    km::Field("scrollSpeed", &DungonController::scrollSpeed),
    km::Field("textGolds", &DungonController::textGolds),
    km::Field("textTalentPoint", &DungonController::textTalentPoint),
    km::Field("dragSpeed", &DungonController::dragSpeed),
    km::Op("OnPressBackBtn", &DungonController::OnPressBackBtn),
    km::Op("QuitToMain", &DungonController::QuitToMain),
    km::Op("OnClickLeftBtn", &DungonController::OnClickLeftBtn),
    km::Op("OnClickRightBtn", &DungonController::OnClickRightBtn));

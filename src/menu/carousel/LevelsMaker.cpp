/*
 * Runs the carousel from OnFrame: the scroll helper updates the cells, then UpdatePosition watches
 * the touch and the strip's movement. When the strip rests, the nearest cell is put in
 * centerTransfrom; on its next update that cell calls MoveToCenter, which selects the level and
 * asks DealyJumpToScene for the load. A new touch cancels the pending load held in dealyJump, and
 * isAnim suspends centring while the stars play. OnStart has to come first, since it fills the
 * level data and creates the helper.
 */
#include "menu/carousel/LevelsMaker.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/StaticObjectManager.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ListComponent.h"
#include "engine/core/Resettable.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/input/DragProcessor.h"
#include "frame/input/InputHelper.h"
#include "menu/carousel/ChallengeManager.h"
#include "menu/carousel/LevelItem.h"

using Qel::Util::DragProcessor;
using Qel::Util::InputHelper;
using QelCore::Core;

namespace {
// Stores a handle, so a destroyed maker reads as null without being unregistered.
km::Handle<LevelsMaker>& Running() {
    static km::Resettable<km::Handle<LevelsMaker>> running("LevelsMaker", km::ResetLayer::Game);
    return *running;
}
}  // namespace

Qel::Data::PlayerProxy* CarouselPlayer() {
    return Core::DCore ? Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

LevelsMaker* LevelsMaker::instance() {
    return Running().Get();
}

int LevelsMaker::LevelCount() const {
    return static_cast<int>(ChallengeManager::instance().commonChallengeData.size());
}

// With 50 levels, maxlevel 7 gives 8 and maxlevel 50 gives 50. Without ordinary levels the result
// is 0, which callers have to allow for.
int LevelsMaker::HighestOpen() const {
    Qel::Data::PlayerProxy* proxy = CarouselPlayer();
    return std::min((proxy ? proxy->maxlevel() : 0) + 1, LevelCount());
}

// The order matters: the level data must be loaded before LevelCount is used, and the first
// entries are appended before the helper's Start builds the cells. Refresh comes last because it
// seats the strip and updates cells that already exist.
void LevelsMaker::OnStart(km::RectTransform& content) {
    Running() = GetHandleAs<LevelsMaker>();
    ChallengeManager::instance().InitChallengeData();

    km::GameObject* contentObj = content.GetGameObject();
    auto* listComp = contentObj->GetComponent<km::ListComponent>();
    km::Handle<km::GameObject> cellTemplate =
        listComp ? listComp->itemTemplate : km::Handle<km::GameObject>();
    km::Handle<km::GameObject> parent = contentObj->GetHandle();
    // Captures handles, so a request for a cell after the template or content is gone returns
    // null. The LevelItem is added when the template has none, because the helper's hooks look for
    // that component.
    auto factory = [cellTemplate, parent]() -> km::GameObject* {
        km::GameObject* tmpl = cellTemplate.Get();
        km::GameObject* under = parent.Get();
        if (!tmpl || !under) return nullptr;
        km::GameObject* cell = km::Instantiate(*tmpl, &under->GetTransform());
        if (cell && !cell->GetComponent<LevelItem>()) cell->AddComponent<LevelItem>();
        return cell;
    };
    scrollViewHelper =
        std::make_unique<ScrollViewHelper<int>>(contentObj->GetComponent<km::RecyclingList>(), factory);

    Qel::Data::PlayerProxy* proxy = CarouselPlayer();
    const int maxlevel = proxy ? proxy->maxlevel() : 0;
    // With maxlevel 4 and 50 levels this is 7, so entries 0 to 6 are appended and alreadyLevel
    // ends at 6, where Refresh continues.
    const int count = std::min(maxlevel + 3, LevelCount());
    for (int i = 0; i < count; ++i) {
        scrollViewHelper->Append(i, INT_MAX);
        alreadyLevel = i;
    }
    scrollViewHelper->Start();

    if (km::Transform* parent = content.GetTransform().GetParent())
        if (km::Transform* grand = parent->GetParent())
            if (auto* s = grand->GetGameObject()->GetComponent<km::ScrollRect>())
                scrollRect = s->GetHandleAs<km::ScrollRect>();
    centerVector = glm::vec3(static_cast<float>(km::Screen::Width() / 2),
                             static_cast<float>(km::Screen::Height() / 2), 0.0f);
    scrollViewHelper->onUpdate = [this] { UpdatePosition(); };
    Refresh(-1);
}

void LevelsMaker::OnFrame() {
    if (scrollViewHelper) scrollViewHelper->OnUpdate();
}

void LevelsMaker::OnDestroy() {
    // Drops a pending field load, so leaving the menu does not start a battle.
    corvane::Game::CancelCall(dealyJump);
}

// Extends the list, moves the strip and redraws the cells, whose medals may have changed. -1
// selects the next open level without naming a cell to centre. For 5 the list is extended to 6 if
// shorter, the strip jumps to seat 800 and selectIndex is 4 until the centred cell's next update
// selects its own level.
void LevelsMaker::Refresh(int toLevel) {
    if (!scrollViewHelper) return;
    dealyTime = 0.0f;
    for (int level = alreadyLevel + 1; level <= toLevel + 1; ++level) {
        scrollViewHelper->Append(level, INT_MAX);
        alreadyLevel = level;
    }
    if (toLevel == -1) {
        Qel::Data::PlayerProxy* proxy = CarouselPlayer();
        const int next = (proxy ? proxy->maxlevel() : 0) + 1;
        scrollViewHelper->JumpTo(LevelItem::GetLocation(next));
        selectIndex = next;
    } else {
        scrollViewHelper->JumpTo(LevelItem::GetLocation(toLevel));
        selectIndex = toLevel - 1;
        km::GameObject* centre = GetCenterTransform();
        centerTransfrom = centre ? centre->GetHandle() : km::Handle<km::GameObject>();
    }
    // Works on a copy, so a cell that adds itself to levelItems meanwhile cannot invalidate the
    // loop.
    std::vector<km::Handle<LevelItem>> cells = levelItems;
    // Spare cells never given an entry have nothing to show (and keep their template name).
    for (const km::Handle<LevelItem>& h : cells)
        if (LevelItem* cell = h.Get())
            if (cell->globalSeat >= 0) cell->UpdateView(cell->itemData, cell->globalSeat);
}

bool LevelsMaker::SeatLevel(int level) {
    if (!scrollViewHelper || level < 1 || level > HighestOpen()) return false;
    corvane::Game::CancelCall(dealyJump);
    dealyJump = {};
    checkFlag = false;
    centerTransfrom = {};
    scrollViewHelper->JumpTo(LevelItem::GetLocation(level));
    // Read after the jump, so UpdatePosition does not take the jump itself for movement on the
    // next frame.
    lastSet = scrollViewHelper->GetNowSet();
    noMoveCountTime = 0.0f;
    selectIndex = level;
    return true;
}

// An inactive cell can still hold an old level number, so the active check is needed as well as
// the number.
LevelItem* LevelsMaker::FindCell(int level) const {
    for (const km::Handle<LevelItem>& h : levelItems)
        if (LevelItem* cell = h.Get())
            if (cell->itemData == level && cell->GetGameObject()->IsActiveSelf()) return cell;
    return nullptr;
}

// Plays the stars on the level before the selected one, then glides to the selected one. With
// selectIndex 8 the strip jumps to level 7 at seat 1200, waits for the clip plus kAfterStars, and
// moves to seat 1400. Until glide clears isAnim, neither a click nor rest detection can centre a
// cell.
void LevelsMaker::ShowAnim() {
    isAnim = true;
    const int level = selectIndex - 1;
    km::Handle<LevelsMaker> self = GetHandleAs<LevelsMaker>();
    auto glide = [self, level] {
        LevelsMaker* maker = self.Get();
        if (!maker) return;
        maker->isAnim = false;
        if (maker->scrollViewHelper)
            maker->scrollViewHelper->MoveTo(LevelItem::GetLocation(level + 1), kGlideSpeed);
    };
    LevelItem* cell = FindCell(level);
    if (!cell) {
        glide();
        return;
    }
    scrollViewHelper->JumpTo(LevelItem::GetLocation(level));
    const float length = cell->ShowAnim();
    corvane::Game::DelayedCall(glide, length + kAfterStars, this);
}

// Compares horizontal distance alone; on a tie the cell registered first wins. Null when no cell
// is active.
km::GameObject* LevelsMaker::GetCenterTransform() const {
    km::GameObject* best = nullptr;
    float bestDistance = 99999.0f;
    for (const km::Handle<LevelItem>& h : levelItems) {
        LevelItem* cell = h.Get();
        if (!cell || !cell->GetGameObject()->IsActiveSelf()) continue;
        const float d = std::fabs(cell->PositionX() - centerVector.x);
        if (d < bestDistance) {
            bestDistance = d;
            best = cell->GetGameObject();
        }
    }
    return best;
}

// The touch check comes before the isAnim check, so a press during the stars still cancels a
// pending load and marks a centring as due.
void LevelsMaker::UpdatePosition() {
    if (InputHelper::IsPress()) {
        checkFlag = true;
        noMoveCountTime = 0.0f;
        corvane::Game::CancelCall(dealyJump);
        dealyJump = {};
        return;
    }
    if (isAnim) return;
    // A cell has been named but has not yet taken its turn, so the rest timer waits.
    if (centerTransfrom.Get()) {
        noMoveCountTime = 0.0f;
        return;
    }
    const float seat = scrollViewHelper ? scrollViewHelper->GetNowSet() : 0.0f;
    if (std::fabs(seat - lastSet) < kRestMove) {
        // Updated on small moves too, so the test compares one frame with the next and not the
        // total drift. At 0.016 s a frame, the seventh quiet frame passes kFirstRest.
        lastSet = seat;
        noMoveCountTime += static_cast<float>(km::Time::DeltaTime());
        if (noMoveCountTime >= kFirstRest && checkFlag) {
            noMoveCountTime = 0.0f;
            km::GameObject* centre = GetCenterTransform();
            centerTransfrom = centre ? centre->GetHandle() : km::Handle<km::GameObject>();
        }
    } else {
        noMoveCountTime = 0.0f;
        lastSet = seat;
    }
}

// Cancelling first leaves at most one load pending, so centring another level replaces the earlier
// choice. The current dealyTime is used before it is raised, which lets the first load after a
// Refresh go without delay.
void LevelsMaker::DealyJumpToScene(int level) {
    corvane::Game::CancelCall(dealyJump);
    dealyJump = corvane::Game::DelayedCall([level] { LoadLevel(level); }, dealyTime, this);
    if (dealyTime == 0.0f) dealyTime = kLoadDelay;
}

void LevelsMaker::LoadLevel(int level) {
    Qel::Data::PlayerProxy* proxy = CarouselPlayer();
    // Checked when the delay ends, not when it is scheduled, because a touch may have begun in
    // between.
    if (!proxy || level == proxy->param().choosenFieldID || InputHelper::IsPress()) return;
    BeforeJumpScene();
    proxy->create(1, 100, 100, 100, level, proxy->curHand(), GameMode::Play, GameType::TargetPractice, 0);
    StaticObjectManager::safeReuse();
    StaticObjectManager::LoadBattleField(level, GameType::TargetPractice, false);
}

// Runs before the new field is loaded, so code reading these handles meanwhile finds them empty
// instead of pointing at the previous battle.
void LevelsMaker::BeforeJumpScene() {
    StaticObjectManager::goField() = {};
    StaticObjectManager::goArm1() = {};
    StaticObjectManager::goWeapon1() = {};
    StaticObjectManager::goCrossHair1() = {};
    StaticObjectManager::goBlankWeapon1() = {};
    DragProcessor::ClearAll();
}

KM_COMPONENT(LevelsMaker, "LevelsMaker");

#pragma once
// LevelsMaker: the level carousel, the maker of the strip's list (made by the ListComponent on
// the strip's content). The data are the level numbers 0 (an empty spacer before level 1) up
// to the number N of ordinary levels (ChallengeManager); the list only grows: at start up to
// min(maxlevel + 3, N) - 1, each Refresh(t) up to t + 1. The level centred is the selected one
// (selectIndex, read by Start on the overlay).
//
// Rest detection (UpdatePosition, every frame after the cells): a held touch marks that a
// centring is due, cancels a pending field load and keeps the strip from settling; 0.1 s after
// the strip has (almost) stopped (under 2 units a frame) with such a touch since the last
// centring, the cell nearest the screen centre is named to centre on the next frame. Without a
// touch it never snaps by itself.
//
// Centring a level selects it, glides to its seat at the list's own step and schedules its field
// load: at once (next frame) for the first centring after a Refresh, 0.6 s later for every one
// after that. The load is skipped when the level is already loaded or a touch is held; else it
// clears the loader's held references (BeforeJumpScene), makes the battle parameters, drops
// the arrow pool (safeReuse) and loads the field (StaticObjectManager::LoadBattleField(level, 0,
// false)).
//
// Faults handled:
//   - Only a cell's button is locked, while the rest centring picks whatever cell is nearest:
//     a centring never selects or loads a level above maxlevel + 1 (nor above N), nor cell 0;
//     it centres the nearest allowed level (level 1, or the highest open one) instead.
//   - ShowAnim without a created cell for the won level: no stars, the animation flag is
//     cleared at once and the strip glides on to the next level as it does after the stars.
// Main thread only.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/ListMaker.h"
#include "menu/carousel/ScrollViewHelper.h"

class LevelItem;
namespace Qel::Data {
class PlayerProxy;
}

class LevelsMaker : public km::ListMaker {
public:
    static constexpr float kFirstRest = 0.1f;
    static constexpr float kRestMove = 2.0f;
    static constexpr float kLoadDelay = 0.6f;
    static constexpr float kAfterStars = 0.3f;
    static constexpr float kGlideSpeed = 30.0f;

    // The running carousel (null before one starts or after it is destroyed).
    static LevelsMaker* instance();

    int selectIndex = 0;
    glm::vec3 centerVector{0.0f};
    km::Handle<km::GameObject> centerTransfrom;
    km::Handle<km::ScrollRect> scrollRect;
    std::unique_ptr<ScrollViewHelper<int>> scrollViewHelper;
    std::vector<km::Handle<LevelItem>> levelItems;
    int alreadyLevel = -1;
    bool isAnim = false;
    float lastSet = 0.0f;
    float noMoveCountTime = 0.0f;
    bool checkFlag = false;
    km::RoutineHandle dealyJump;
    float dealyTime = 0.0f;

    void OnStart(km::RectTransform& content) override;
    void OnFrame() override;
    void OnDestroy() override;

    void Refresh(int toLevel);
    // Seats the strip on `level` and selects it without loading anything: the pending field
    // load and the touch that would centre another cell are dropped. Only an ordinary level up
    // to HighestOpen() is taken; false (nothing changed) otherwise.
    bool SeatLevel(int level);
    void ShowAnim();
    km::GameObject* GetCenterTransform() const;
    void UpdatePosition();
    void DealyJumpToScene(int level);
    static void BeforeJumpScene();

    // The number of ordinary levels, and the highest level a centring may select.
    int LevelCount() const;
    int HighestOpen() const;
    // The created cell showing `level` (null when none).
    LevelItem* FindCell(int level) const;

private:
    static void LoadLevel(int level);
};

// The battle parameters' owner (null without a data core).
Qel::Data::PlayerProxy* CarouselPlayer();

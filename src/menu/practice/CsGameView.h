#pragma once
// CsGameView: the practice view, which opens the practice hub and the practice result panel.
// Nothing in the game's flow calls it; the developer scene "PracticeTest" opens the hub.
//
//   Awake                 takes the level-progress record from the data core
//   ShowMainPanel()       creates the hub "UnPack/Dungeon/PracticeMainPanelVertical"
//   showWinOrlose(p, _)   keeps p's last result, loads "Unpack/Dungeon/BattleResultPanelVertical"
//                         asynchronously and, once it is made, hands it this view and the result
//   OnLevelEnter()        does nothing (the result panel's replay)
//   DoJobPractice(stage)  behind the level-entry guard: battle parameters for the stage as an
//                         actual-combat battle, the music faded out over 1 s, and the battle
//                         loader asked for it (it loads no actual-combat battle)
//   registerMediator(m)   keeps the menu mediator

#include <cstdint>
#include <functional>

#include "data/progress/PlayerShootParam.h"
#include "engine/scene/Component.h"

namespace Qel::Data {
class PlayerProxy;
}
class GameMediator;

class CsGameView : public km::Component {
public:
    static constexpr const char* kResultPath = "Unpack/Dungeon/BattleResultPanelVertical";
    static constexpr const char* kPortraitResultPath = "Unpack/DungeonPorTrait/BattleResultPanel";

    Qel::Data::PlayerShootParam mParam;
    Qel::Data::PlayerProxy* pProxy = nullptr;
    GameMediator* mGameMediator = nullptr;

    void Awake() override;
    void ShowMainPanel();
    void showWinOrlose(Qel::Data::PlayerProxy* proxy, std::function<void()> tryMore);
    void OnLevelEnter() {}
    void DoJobPractice(int32_t stageId);
    void registerMediator(GameMediator* mediator) { mGameMediator = mediator; }
};

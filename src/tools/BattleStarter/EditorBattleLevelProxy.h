#pragma once
// EditorBattleLevelProxy ("corvane.EditorBattleLevelProxy"): starts a battle of the configured
// challenge as soon as the framework is ready, without the splash and menu roads (developer
// scene "BattleStarterTest", BattleStarterTest.h).
//
// When it starts its object is kept across scene loads and AutoBattleLevel runs (once):
//   1. every frame it waits until the framework phase is 2 and the data core's DataReady holds;
//   2. the ChallengeData row targetChallengeId, the FieldData row of its FieldID, the
//      FieldShapeData row of that field's FieldShapeID and the Level row of the challenge's ID;
//      any of them missing: one log line (the table's own) and nothing is started;
//   3. the battle parameters: arm 1, bow 100, crosshair 100, arrow 100, field = the challenge's
//      FieldID, the current hand, Play, TargetPractice, dungeon cell 0;
//   4. the music channel fades out over 1 s;
//   5. the battle loader's road (StaticObjectManager::LoadFieldBeforeJumpScene) with the shape's
//      load method and resource, the weapon in use for the level's fittedWeapon type, the level
//      and replay true, and the routine waits for it to end.
// The other fields are kept as the scene sets them and not read.

#include "data/TableDefines.h"
#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"

namespace corvane {

class EditorBattleLevelProxy : public km::Component {
public:
    int targetChallengeId = 0;
    int targetRoundFactorGroupId = 0;
    int targetFieldShapeId = 0;
    ChallengeDataDefine challengeCfg;
    FieldDataDefine fieldCfg;

    void Start() override;
    km::Routine AutoBattleLevel();

private:
    km::RoutineHandle routine_;
};

}  // namespace corvane

/*
 * Launches one configured battle from a single routine that Start begins. The routine waits for
 * the framework, resolves a chain of table rows from the challenge id, hands the battle parameters
 * to the player proxy, and then runs the field loader and waits for it. Rows and proxy are checked
 * together before anything is changed, so a failed lookup leaves the battle parameters and the
 * music untouched.
 */
#include "tools/BattleStarter/EditorBattleLevelProxy.h"

#include "battle/StaticObjectManager.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/async/CoroutineProvider.h"
#include "frame/core/Core.h"
#include "frame/sound/SoundManager.h"

namespace corvane {

using QelCore::Core;

void EditorBattleLevelProxy::Start() {
    // Keeping the root also covers this object when it is nested under a parent.
    km::SceneManager::KeepAcrossLoads(GetGameObject()->GetTransform().GetRoot()->GetGameObject());
    routine_ = km::Routines::Start(GetGameObject(), AutoBattleLevel(), "AutoBattleLevel");
}

km::Routine EditorBattleLevelProxy::AutoBattleLevel() {
    co_await km::WaitUntil{[] {
        // The order matters: DCore is tested for null before DataReady is called on it.
        return Core::phase == Core::Init_Phase::phase_finish && Core::DCore && Core::DCore->DataReady();
    }};
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    ChallengeDataDefine* challenge = tables ? tables->GetChallengeDataByID(targetChallengeId) : nullptr;
    FieldDataDefine* field = challenge ? tables->GetFieldDataByID(challenge->FieldID) : nullptr;
    FieldShapeDataDefine* shape = field ? tables->GetFieldShapeDataByID(field->FieldShapeID) : nullptr;
    // Each lookup runs only if the one before it succeeded, so a non-null level proves that
    // tables, challenge, field and shape are all set; the check below needs to test level alone.
    LevelDefine* level = shape ? tables->GetLevelByID(challenge->ID) : nullptr;
    Qel::Data::PlayerProxy* proxy = Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    if (!level || !proxy) {
        km::Log::Errorf("EditorBattleLevelProxy: challenge {} cannot be started", targetChallengeId);
        co_return;
    }
    proxy->create(1, 100, 100, 100, challenge->FieldID, proxy->curHand(), GameMode::Play,
                  GameType::TargetPractice, 0);
    if (Core::Sound) Core::Sound->FadeOutSound(0, 1);
    const int weapon = Player::instance().GetWeaponInUse(level->fittedWeapon);
    CoroutineProvider* host = CoroutineProvider::Instance();
    // The loader runs on the CoroutineProvider's object when there is one, and on this object
    // otherwise.
    km::GameObject* on = host ? host->GetGameObject() : GetGameObject();
    const km::RoutineHandle road =
        km::Routines::Start(on,
                            StaticObjectManager::LoadFieldBeforeJumpScene(
                                shape->LoadMethod, shape->ResourceName, weapon, level->ID, true),
                            "LoadFieldBeforeJumpScene");
    co_await km::WaitRoutine{road};
}

}  // namespace corvane

KM_COMPONENT(corvane::EditorBattleLevelProxy, "corvane.EditorBattleLevelProxy",
             km::Field("targetChallengeId", &corvane::EditorBattleLevelProxy::targetChallengeId),
             km::Field("targetRoundFactorGroupId",
                       &corvane::EditorBattleLevelProxy::targetRoundFactorGroupId),
             km::Field("targetFieldShapeId", &corvane::EditorBattleLevelProxy::targetFieldShapeId));

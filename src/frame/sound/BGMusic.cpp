/*
 * Reacts to two game state events, a changed mute setting and a changed level, by asking the sound
 * manager for music or ambience. It keeps no state of its own: the scene comes from the state
 * machine or the event payload, and the pending match grade from the player record. The sound
 * manager tests the mute flags again, so a muted request ends there.
 */
#include "frame/sound/BGMusic.h"

#include <cstdint>

#include "battle/StaticObjectManager.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "frame/core/Core.h"
#include "frame/core/SceneName.h"
#include "frame/sound/MuteType.h"
#include "frame/sound/SoundManager.h"
#include "frame/state/GamePlayFSM.h"

using Qel::FSM::GameState;
using Qel::Sound::MuteType;
using Qel::Sound::MuteTypeCls;
using Qel::Sound::SoundManager;

void BGMusic::OnLogin(const Qel::FSM::StateParam<GameState>&) {}

void BGMusic::OnMuteChanged(const Qel::FSM::StateParam<GameState>& param) {
    if (param.NowGameState != GameState::MuteChanged) return;
    int32_t raw = 0;
    // std::any_cast matches the exact type only, so three types are tried in turn. With no match
    // raw stays 0, which means nothing is muted.
    if (const auto* v = std::any_cast<int16_t>(&param.obj))
        raw = *v;
    else if (const auto* i = std::any_cast<int32_t>(&param.obj))
        raw = *i;
    else if (const auto* m = std::any_cast<MuteType>(&param.obj))
        raw = static_cast<int32_t>(*m);
    const MuteType mute = MuteTypeCls::FromStored(raw);
    SoundManager& sound = SoundManager::Instance();
    // Stored 1 and 3 hold the music bit and stop channel 0; 2 mutes effects only and goes on to
    // the music start below.
    if (MuteTypeCls::check(mute, MuteType::BG)) {
        sound.Stop(0);
        return;
    }
    const std::string scene = QelCore::Core::GameFSM ? QelCore::Core::GameFSM->CurScene() : std::string();
    if (scene == SceneName::GameScene || scene == SceneName::SplashScene)
        sound.PlayBGM(3, true);
    else if (scene == "Bake_Military2")
        sound.PlayBGM(4, true);
}

int BGMusic::AmbienceOf(const std::string& scene) {
    if (scene == "Bake_Harbour") return 1;
    if (scene == "Bake_Garage" || scene == "Bake_Garage_Variety" || scene == "Bake_Cangku") return 2;
    if (scene == "Bake_Military2" || scene == "Bake_Dust2") return 4;
    if (scene == "Bake_OutFactory_Daylight" || scene == "Bake_OutFactory_night") return 163;
    return 0;
}

void BGMusic::OnLevelChanged(const Qel::FSM::StateParam<GameState>& param) {
    if (param.NowGameState != GameState::LevelChanged) return;
    const auto* change = std::any_cast<Qel::FSM::LevelChanged>(&param.obj);
    if (!change) return;
    const std::string& target = change->targetLevel;
    SoundManager& sound = SoundManager::Instance();
    if (target == SceneName::GameScene || target == SceneName::RecScene) {
        StaticObjectManager::safeFree();
        Qel::Data::PlayerProxy* proxy =
            QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
        // The grade must be read before it is cleared below, or the lobby music would start over a
        // pending grade.
        const bool pending = proxy && proxy->forBGPhase != ShootPhase::None;
        if (!pending || target == SceneName::RecScene) sound.PlayBGM(3, true);
        if (proxy) proxy->forBGPhase = ShootPhase::None;
    }
    // Ambience plays as an effect, so it follows the effects flag: "Bake_Dust2" gives 4, looped on
    // an effect channel, while 0 starts nothing.
    if (SceneName::isShootingScene(target))
        if (const int id = AmbienceOf(target)) sound.PlaySoundfx(id, true);
}

KM_COMPONENT(BGMusic, "BGMusic");

#pragma once
// The framework's model of the player: the best level passed, the medal of each level and the
// mute flags, kept in "usr.bin"; beside them, in memory only, the coming battle's parameters
// and the last battle's result. Made once by the data core, which loads "usr.bin" here.
//
// Saving: the record is read only on the main thread. A save takes a snapshot of it there and
// hands the snapshot to the worker (AsyncTask). Saves asked for while one is being written are
// coalesced: the newest snapshot is written after the one in flight, and every request's
// completion runs after the write that covers it, in request order (on the worker; on the
// caller's thread when the worker has quit and the write is done there). The last saved values
// change only after a successful write, so a failed save leaves the record dirty and the next
// save writes it.
//
// Threads: everything here is main-thread only, except that completions run as told above.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "data/progress/LevelMedalMap.h"
#include "data/progress/PlayerParameter.h"
#include "data/progress/PlayerShootParam.h"
#include "data/store/IModelNetwork.h"
#include "data/store/LocalUserData.h"
#include "data/store/LocalUserManager.h"

namespace Qel::Data {

class PlayerProxy : public IModelNetwork {
public:
    using JobDone = std::function<void()>;

    PlayerProxy();
    ~PlayerProxy() override;
    PlayerProxy(const PlayerProxy&) = delete;
    PlayerProxy& operator=(const PlayerProxy&) = delete;

    PlayerParameter param() const { return _param; }
    Hand curHand() const { return _param.hand; }
    void create(int32_t arm, int32_t bow, int32_t crosshair, int32_t arrow, int32_t field, Hand whichhand,
                GameMode gmode, GameType gType, int32_t dungonCellIndex);

    PlayerShootParam shootParam() const { return _sParam; }
    void shootParam(const PlayerShootParam& value) { _sParam = value; }

    // The mute flags (MuteType: BG 1, SoundEff 2). Setting does not save.
    int16_t MuteType() const { return uData.user.mute; }
    void MuteType(int16_t value) { uData.user.mute = value; }
    int32_t maxlevel() const { return uData.user.level; }
    int32_t maxLevelPractice() const { return uData.user.levelPractice; }
    void maxLevelPractice(int32_t value) { uData.user.levelPractice = value; }

    // The level's medal; None when it has none.
    ShootPhase getMedal(int32_t levelID) const;
    // The live medal map (insertion order).
    const LevelMedalMap& GetLevelMedal() const { return levelMedalHelper; }

    // After a match: clears the result's phase; on a win raises the best level (game type 0,
    // reported to analytics as `analytics LEVEL <level>`) and records a better medal, saving
    // when either changed.
    void changeParam(GameType gameType);
    // At pause and quit: saves when the record changed since the last successful save (else
    // runs jobDone at once on this thread); jobDone runs after the write.
    void asyncSave(JobDone jobDone);

    // The last match's grade, kept for the menu music (which resets it to None).
    ShootPhase forBGPhase = ShootPhase::None;

    // True when the record differs from what was last written or loaded.
    bool IsDirty() const;
    // Test hook: waits until no save of this record is queued or being written.
    bool WaitSavesForTests(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // The live stored record.
    const LocalUserData& data() const { return uData; }

private:
    struct SaveState;
    static void Drain(const std::shared_ptr<SaveState>& state);
    void RequestSave(JobDone jobDone);

    LocalUserManager local;
    LocalUserData uData;
    LevelMedalMap levelMedalHelper;
    PlayerParameter _param;
    PlayerShootParam _sParam;
    uint64_t medalVersion_ = 0;        // bumped by every medal change
    std::shared_ptr<SaveState> save_;  // the last saved values (the backup) live in here
};

}  // namespace Qel::Data

#include "data/progress/PlayerProxy.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "frame/async/AsyncTask.h"
#include "services/bridge/GMSExt.h"

namespace Qel::Data {

struct PlayerProxy::SaveState {
    explicit SaveState(LocalUserManager m) : local(std::move(m)) {}

    LocalUserManager local;
    mutable std::mutex mutex;
    mutable std::condition_variable idle;
    std::optional<LocalUserData> pending;  // the newest snapshot not yet taken by a write
    uint64_t pendingVersion = 0;
    std::vector<JobDone> pendingDone;  // completions of the requests the pending snapshot covers
    bool inflight = false;             // a drain is queued or running
    LocalUser backup;                  // mute, level, levelPractice as last saved or loaded
    uint64_t savedVersion = 0;         // medal version of the last successful write
    std::thread::id drainThread;       // the thread running the drain, while one runs
};

PlayerProxy::PlayerProxy() {
    bool unsaved = false;
    uData = local.load(&unsaved);
    save_ = std::make_shared<SaveState>(local);
    save_->backup = LocalUserCmp::CheapCopy(uData.user);
    if (unsaved) medalVersion_ = 1;  // the file does not hold this record yet: keep it dirty
    _param.hand = Hand::RightHand;
    for (const auto& m : uData.user.levelMedal)
        levelMedalHelper.put(m);
}

PlayerProxy::~PlayerProxy() {
    {
        std::lock_guard lock(save_->mutex);
        if (save_->drainThread == std::this_thread::get_id()) return;  // destroyed from a completion
    }
    if (!WaitSavesForTests(std::chrono::seconds(5)))
        km::Log::Error("PlayerProxy: a level-progress save was still running at shutdown");
}

void PlayerProxy::create(int32_t arm, int32_t bow, int32_t crosshair, int32_t arrow, int32_t field,
                         Hand whichhand, GameMode gmode, GameType gType, int32_t dungonCellIndex) {
    _param.arm_id = arm;
    _param.bow_id = bow;
    _param.crosshair_id = crosshair;
    _param.arrow_id = arrow;
    _param.choosenFieldID = field;
    _param.hand = whichhand;
    _param.mode = gmode;
    _param.gameType = gType;
    _param.cellIndex = dungonCellIndex;
}

ShootPhase PlayerProxy::getMedal(int32_t levelID) const {
    const MedalData* m = levelMedalHelper.find(levelID);
    return m ? static_cast<ShootPhase>(m->Medal) : ShootPhase::None;
}

void PlayerProxy::changeParam(GameType gameType) {
    ShootPhase phase = gameType == GameType::TargetPractice ? _sParam.phase : ShootPhase::None;
    _sParam.phase = ShootPhase::None;
    if (_sParam.winLose != WinOrLose::Win) return;

    bool raised = false;
    const int32_t field = _param.choosenFieldID;
    if (gameType == GameType::TargetPractice && field > maxlevel()) {
        uData.user.level = field;
        GMSExt::LogLevel(field);
        raised = true;
    }

    MedalData* entry = levelMedalHelper.find(field);
    if (!entry) {
        levelMedalHelper.put(MedalData{field, static_cast<int16_t>(phase)});
        ++medalVersion_;
    } else if (entry->Medal < static_cast<int16_t>(phase)) {
        entry->Medal = static_cast<int16_t>(phase);
        ++medalVersion_;
    } else if (!raised) {
        return;
    }
    RequestSave(nullptr);
}

bool PlayerProxy::IsDirty() const {
    std::lock_guard lock(save_->mutex);
    return !LocalUserCmp::Compare(save_->backup, uData.user) || save_->savedVersion != medalVersion_;
}

void PlayerProxy::asyncSave(JobDone jobDone) {
    bool now = false;
    {
        std::lock_guard lock(save_->mutex);
        bool clean = LocalUserCmp::Compare(save_->backup, uData.user) && save_->savedVersion == medalVersion_;
        // With a save still on its way the completion waits behind it, to keep request order.
        now = clean && !save_->inflight;
    }
    if (!now) {
        RequestSave(std::move(jobDone));
        return;
    }
    if (jobDone) jobDone();
}

void PlayerProxy::RequestSave(JobDone jobDone) {
    // The snapshot is taken here, on the main thread; the worker never reads the live record.
    uData.user.levelMedal = levelMedalHelper.values();
    LocalUserData snapshot;
    snapshot.user = uData.user;

    bool start = false;
    {
        std::lock_guard lock(save_->mutex);
        save_->pending = std::move(snapshot);
        save_->pendingVersion = medalVersion_;
        if (jobDone) save_->pendingDone.push_back(std::move(jobDone));
        if (!save_->inflight) save_->inflight = start = true;
    }
    if (!start) return;  // the drain in flight writes the new snapshot after its current one
    std::shared_ptr<SaveState> state = save_;
    if (!AsyncTask::Instance().RunAsync([state] { Drain(state); })) {
        // The worker has quit: write here rather than lose the save.
        Drain(state);
    }
}

void PlayerProxy::Drain(const std::shared_ptr<SaveState>& state) {
    {
        std::lock_guard lock(state->mutex);
        state->drainThread = std::this_thread::get_id();
    }
    for (;;) {
        LocalUserData snapshot;
        uint64_t version = 0;
        std::vector<JobDone> done;
        {
            std::lock_guard lock(state->mutex);
            if (!state->pending) {
                state->inflight = false;
                state->drainThread = {};
                state->idle.notify_all();
                return;
            }
            snapshot = std::move(*state->pending);
            state->pending.reset();
            version = state->pendingVersion;
            done.swap(state->pendingDone);
        }
        bool ok = false;
        try {
            ok = state->local.save(snapshot);
        } catch (const std::exception& e) {
            km::Log::Errorf("PlayerProxy: saving usr.bin failed: {}", e.what());
        }
        if (ok) {
            {
                std::lock_guard lock(state->mutex);
                state->backup = LocalUserCmp::CheapCopy(snapshot.user);
                state->savedVersion = version;
            }
            km::Trace::Emit("save", "usr.bin");
        }
        for (auto& d : done) {
            try {
                d();
            } catch (const std::exception& e) {
                km::Log::Errorf("PlayerProxy: a save completion failed: {}", e.what());
            } catch (...) {
                km::Log::Error("PlayerProxy: a save completion failed with an unknown exception");
            }
        }
    }
}

bool PlayerProxy::WaitSavesForTests(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(save_->mutex);
    return save_->idle.wait_for(lock, timeout, [&] { return !save_->inflight; });
}

}  // namespace Qel::Data

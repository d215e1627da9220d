/*
 * Runs a countdown by switching its own game object on and off, so the engine's per-frame Update
 * is the clock. Init looks up the level's row and activates the object, Update counts and reports
 * through TimeChange, and expiry deactivates it again. A pause works differently: it sets only
 * isStop, so IsTimeFruit still answers true while the time is held.
 */
#include "modes/CountDownGameManager.h"

#include <utility>

#include "data/TableData.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "engine/time/Time.h"
#include "frame/core/Core.h"
#include "frame/startup/Global.h"

namespace {

constexpr const char* kMatchEnd = "MATCH_END";

// Yields 0 when the core or the proxy is missing. Init then records level 0, so a later call with
// another level still reads its row.
int BattleLevel() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return proxy ? proxy->param().choosenFieldID : 0;
}

}  // namespace

void CountDownGameManager::Awake() {
    GetGameObject()->SetActive(false);
    const km::Handle<CountDownGameManager> self = GetHandleAs<CountDownGameManager>();
    matchEnd_ = km::Subscription(km::Messenger::AddListener<>(kMatchEnd, [self] {
        if (CountDownGameManager* c = self.Get()) c->Pause();
    }));
}

void CountDownGameManager::OnDestroy() {
    matchEnd_.Cancel();
}

void CountDownGameManager::Init() {
    const int level = BattleLevel();
    // The inited test matters because initedLevel_ starts at 0: without it, a first Init for level
    // 0 would be skipped.
    if (inited && level == initedLevel_) return;
    inited = true;
    initedLevel_ = level;
    isStop = false;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::ChallengeDataDefine* row = tables ? tables->GetChallengeDataByID(level) : nullptr;
    if (!row || row->ConstraintType != static_cast<int>(Global::Enum_ConstraintType::TimeFruit)) {
        leftTime = 0.0f;
        GetGameObject()->SetActive(false);
        return;
    }
    leftTime = static_cast<float>(row->ConstraintValue);
    GetGameObject()->SetActive(true);
}

bool CountDownGameManager::IsTimeFruit() const {
    return inited && GetGameObject()->IsActiveSelf();
}

void CountDownGameManager::Update() {
    if (isStop) return;
    leftTime -= static_cast<float>(km::Time::DeltaTime());
    TimeChange(leftTime);
    if (leftTime > 0.0f) return;
    // A listener of the broadcast may destroy this component, so it is looked up again through the
    // handle before being touched.
    const km::Handle<CountDownGameManager> self = GetHandleAs<CountDownGameManager>();
    km::Messenger::Broadcast<>(kTimeOver);
    if (CountDownGameManager* c = self.Get()) c->GetGameObject()->SetActive(false);
}

void CountDownGameManager::AddTimeChange(std::function<void(float)> listener) {
    if (!listener) return;
    if (!onTimeChange) {
        onTimeChange = std::move(listener);
        return;
    }
    // Nests the old callback inside a new one: adding A, B and C gives ((A, B), C).
    onTimeChange = [first = std::move(onTimeChange), next = std::move(listener)](float secondsLeft) {
        first(secondsLeft);
        next(secondsLeft);
    };
}

KM_COMPONENT(CountDownGameManager, "CountDownGameManager");

/*
 * Turns a level's configured fruit goals into counters and advances them as targets die. The
 * configuration is parsed into slots, the slots become goal records, and the collector keeps those
 * in an open and a met list. A death event raises the count of each matching open goal and moves
 * the finished ones across. The collector's queries and its event handler first compare the
 * battle's level with the one last read and rebuild both lists if it changed, so no caller sees
 * the goals of an earlier level.
 */
#include "modes/CollectFruit.h"

#include <algorithm>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/events/Messenger.h"
#include "frame/core/Core.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

namespace {

constexpr const char* kTargetDead = "TARGET_DEAD";
constexpr int kFilledSlots = 3;

// Returns end() when no goal has this template name. ResetFruitInfo keeps names unique, so there
// is at most one match.
FruitInfoList::iterator FindKey(FruitInfoList& list, const std::string& key) {
    return std::find_if(list.begin(), list.end(),
                        [&](const FruitInfoRef& i) { return i->prefabName == key; });
}

// Gives 0 while there is no core or player proxy.
int BattleLevel() {
    auto* dcore = QelCore::Core::DCore;
    auto* proxy = dcore ? dcore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return proxy ? proxy->param().choosenFieldID : 0;
}

}  // namespace

// ---- goal ----

bool CollectFruitInfo::IsFruit(std::string_view objectName) const {
    // A substring match: an object named "apple_02" counts for "apple".
    return objectName.find(prefabName) != std::string_view::npos;
}

bool CollectFruitInfo::IsFruit(const TargetObject* target) const {
    const corvane::TargetController* ctrl = target ? target->targetCtrl.Get() : nullptr;
    return ctrl && IsFruit(ctrl->GetGameObject()->GetName());
}

// ---- configuration ----

const char* const CollectFruitHelper::ALL_FRUIT_LIST[kFruitKinds] = {"西瓜", "南瓜", "苹果", "火龙果"};
// Both arrays share one index, so an entry added or moved in one needs the same change in the
// other, and kFruitKinds must match.
const char* const CollectFruitHelper::ALL_FRUIT_NAME[kFruitKinds] = {"watermelon", "pumpkin", "apple",
                                                                     "dragon"};

CollectFruitDic CollectFruitHelper::ConfigToDic(const std::vector<std::string>& conf) {
    CollectFruitDic dic;
    int slot = 0;
    for (const std::string& entry : conf) {
        // Parts after the second are ignored, so "1:5:9" reads as fruit 1, count 5.
        const auto parts = km::SplitText(entry, ':');
        const auto index = parts.size() >= 2 ? km::ParseInt32(parts[0]) : std::nullopt;
        const auto count = parts.size() >= 2 ? km::ParseInt32(parts[1]) : std::nullopt;
        if (!index || !count || *index < 0 || *index >= kFruitKinds) {
            km::Log::Errorf("CollectFruit: fruit goal \"{}\" is not <fruit 0-3>:<count>; skipped", entry);
            continue;
        }
        // The slot advances only for a valid entry, so a bad one leaves no gap: "1:5", "x", "3:2"
        // gives slot 0 = 1:5, slot 1 = 3:2, and the loop below fills slot 2 with 0:0.
        dic[slot++] = {{*index, *count}};
    }
    for (; slot < kFilledSlots; ++slot)
        dic[slot] = {{0, 0}};
    return dic;
}

std::vector<CollectFruitInfo> CollectFruitHelper::DicToCollectFruitInfo(const CollectFruitDic& dic) {
    std::vector<CollectFruitInfo> out;
    for (const auto& [slot, pairs] : dic)
        for (const auto& [index, count] : pairs) {
            // Drops the 0:0 fillers and also guards the array lookups below, since dic is a public
            // map that could hold any index.
            if (index <= 0 || index >= kFruitKinds) continue;
            // Values follow the member order of CollectFruitInfo: 1:5 becomes the pumpkin goal
            // with num 5 and currentNum 0.
            out.push_back({ALL_FRUIT_LIST[index], count, 0, ALL_FRUIT_NAME[index]});
        }
    return out;
}

std::vector<std::string> CollectFruitHelper::DicToConfig(const CollectFruitDic& dic) {
    std::vector<std::string> out;
    for (const auto& [slot, pairs] : dic)
        for (const auto& [index, count] : pairs)
            if (index != 0) out.push_back(std::to_string(index) + ":" + std::to_string(count));
    return out;
}

// ---- slot anchors ----

const std::vector<km::Handle<km::GameObject>>* PosList::GetList(int totalCount) const {
    switch (totalCount) {
        case 1:
            return &list1;
        case 2:
            return &list2;
        case 3:
            return &list3;
        default:
            // Callers must check for null, which also covers a count of 0.
            return nullptr;
    }
}

KM_COMPONENT(PosList, "PosList", km::Field("list1", &PosList::list1), km::Field("list2", &PosList::list2),
             km::Field("list3", &PosList::list3));

// ---- collector ----

void CollectFruit::Awake() {
    ResetFruitInfo();
    km::Messenger::MarkAsPermanent(kTargetDead);
    const km::Handle<CollectFruit> self = GetHandleAs<CollectFruit>();
    listener_ = km::Subscription(km::Messenger::AddListener<TargetObject*, const ShootResult*>(
        kTargetDead, [self](TargetObject* t, const ShootResult* r) {
            if (CollectFruit* c = self.Get()) c->OnTargetDead(t, r);
        }));
}

void CollectFruit::OnDestroy() {
    listener_.Cancel();
}

void CollectFruit::ResetFruitInfo() {
    // Anyone still holding a FruitInfoRef keeps the old record alive, but its count no longer
    // changes.
    fruitInfoDic.clear();
    completeFruitInfoList.clear();
    // Stored before the lookup, so a level without a row is not looked up again on each Follow;
    // both lists just stay empty.
    level_ = BattleLevel();
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* row = tables ? tables->GetLevelByID(level_) : nullptr;
    if (!row) return;
    // The first entry for a fruit wins: "1:5" followed by "1:3" leaves a single pumpkin goal of 5.
    for (CollectFruitInfo& goal : CollectFtuitConf(row->collectFruit).ToCollectFruitInfo())
        if (FindKey(fruitInfoDic, goal.prefabName) == fruitInfoDic.end())
            fruitInfoDic.push_back(std::make_shared<CollectFruitInfo>(std::move(goal)));
}

void CollectFruit::Follow() {
    if (BattleLevel() != level_) ResetFruitInfo();
}

FruitInfoList& CollectFruit::GetFruitInfos() {
    Follow();
    return fruitInfoDic;
}

bool CollectFruit::IsCollectFruitChallenge() {
    CollectFruit* c = instance();
    if (!c) return false;
    c->Follow();
    return !c->fruitInfoDic.empty() || !c->completeFruitInfoList.empty();
}

bool CollectFruit::IsAllComplete() {
    CollectFruit* c = instance();
    if (!c) return false;
    c->Follow();
    // The second test keeps a level with no goals at all from counting as complete.
    return c->fruitInfoDic.empty() && !c->completeFruitInfoList.empty();
}

void CollectFruit::OnTargetDead(TargetObject* target, const ShootResult* /*hit*/) {
    Follow();
    const corvane::TargetController* ctrl = target ? target->targetCtrl.Get() : nullptr;
    if (!ctrl) return;
    const std::string& name = ctrl->GetGameObject()->GetName();
    // Met goals are noted by name and moved after the loop, because erasing from the vector while
    // iterating over it would invalidate the iterators.
    std::vector<std::string> met;
    for (const FruitInfoRef& goal : fruitInfoDic) {
        if (!goal->IsFruit(name)) continue;
        // With num 2 the first kill gives 1 and the goal stays open; the second gives 2 and it is
        // met. A goal with num 0 is met only at its first matching kill, as nothing checks it
        // earlier.
        if (++goal->currentNum >= goal->num) met.push_back(goal->prefabName);
    }
    for (const std::string& key : met) {
        auto it = FindKey(fruitInfoDic, key);
        // The reference is copied to the met list before the erase, so the record stays the same
        // object for everyone sharing it.
        completeFruitInfoList.push_back(*it);
        fruitInfoDic.erase(it);
    }
}

CollectFruitInfo CollectFruit::RandomTargetFruit() {
    // pick indexes both fruit arrays, so it must stay within 0 to 3.
    const int pick = km::Random::Global().Range(1, 5) - 1;
    return {CollectFruitHelper::ALL_FRUIT_LIST[pick], 1, 0, CollectFruitHelper::ALL_FRUIT_NAME[pick]};
}

KM_COMPONENT(CollectFruit, "CollectFruit");

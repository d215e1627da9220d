#pragma once
// Fruit collection: the fruit goals of the running level and their count.
//
// A level's goals come from its Level row's `collectFruit` list: each entry is "<fruit index>:
// <count>" (decimal integers), filling slots 0, 1, 2, ... in list order; slots up to 2 the list
// leaves empty hold 0:0. Index 0 marks an empty slot; 1, 2 and 3 are pumpkin, apple and dragon
// (watermelon, index 0 of the fruit lists, is never a goal). An entry without a colon, with a
// part that is not an integer or with an index outside 0..3 is skipped with one error line
// naming it.
//
// CollectFruit is the scene's collector, made on first use in a scene
// (corvane::Singleton<CollectFruit>::instance(), on a new unnamed object). It reads the goals of
// the level in the battle parameters when it is made, and again whenever that level differs
// from the one it read (a collector kept across levels in one scene would otherwise count
// against the previous level's goals). While it exists it listens to "TARGET_DEAD" (marked
// permanent, so scene loads keep the event) and counts a dead target for every open goal whose
// template name its controller's object name contains (ordinal, case-sensitive); a goal whose
// count is reached moves to the met goals and is never counted again. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/GameObject.h"
#include "frame/core/CorvaneSingleton.h"

class ShootResult;
class TargetObject;

// One fruit goal. The collector and the fruit bar share it, so both see the same count.
struct CollectFruitInfo {
    std::string name;        // display name
    int num = 0;             // goal count
    int currentNum = 0;      // fruit of this kind destroyed in the match
    std::string prefabName;  // template name of the fruit kind

    bool Complete() const { return currentNum >= num; }
    // `objectName` contains the template name.
    bool IsFruit(std::string_view objectName) const;
    // The object name of the target's controller contains it; a target without one is no fruit.
    bool IsFruit(const TargetObject* target) const;
};

using FruitInfoRef = std::shared_ptr<CollectFruitInfo>;
// Goals keyed by template name, in the order they were added.
using FruitInfoList = std::vector<FruitInfoRef>;

// Slot number -> {fruit index -> count} (one pair per slot).
using CollectFruitDic = std::map<int, std::map<int, int>>;

struct CollectFruitHelper {
    static constexpr int kFruitKinds = 4;
    // Display names and template names by fruit index.
    static const char* const ALL_FRUIT_LIST[kFruitKinds];
    static const char* const ALL_FRUIT_NAME[kFruitKinds];

    // Parses the entries (skipping bad ones with one error line each), then fills slots up to 2
    // with 0:0.
    static CollectFruitDic ConfigToDic(const std::vector<std::string>& conf);
    // One goal per pair whose index is not 0, in slot order.
    static std::vector<CollectFruitInfo> DicToCollectFruitInfo(const CollectFruitDic& dic);
    // "<index>:<count>" per pair whose index is not 0.
    static std::vector<std::string> DicToConfig(const CollectFruitDic& dic);
};

// The parsed configuration of one level.
class CollectFtuitConf {
public:
    CollectFruitDic dic;

    explicit CollectFtuitConf(const std::vector<std::string>& conf)
        : dic(CollectFruitHelper::ConfigToDic(conf)) {}
    std::vector<CollectFruitInfo> ToCollectFruitInfo() const {
        return CollectFruitHelper::DicToCollectFruitInfo(dic);
    }
    std::vector<std::string> ToConf() const { return CollectFruitHelper::DicToConfig(dic); }
};

// The fruit bar's slot anchors for one, two or three goals (set on the HUD template).
class PosList : public km::Component {
public:
    std::vector<km::Handle<km::GameObject>> list1;
    std::vector<km::Handle<km::GameObject>> list2;
    std::vector<km::Handle<km::GameObject>> list3;

    // list1, list2 or list3 for 1, 2 or 3; null for any other count.
    const std::vector<km::Handle<km::GameObject>>* GetList(int totalCount) const;
};

class CollectFruit : public corvane::Singleton<CollectFruit> {
public:
    // Open goals and met goals, each keyed by template name.
    FruitInfoList fruitInfoDic;
    FruitInfoList completeFruitInfoList;

    // The open goals themselves (not a copy), in configuration order before any fruit died.
    FruitInfoList& GetFruitInfos();
    // The running level has a goal, open or met / none is open and one is met. Both make the
    // scene's collector when there is none.
    static bool IsCollectFruitChallenge();
    static bool IsAllComplete();

    // Rebuilds both lists from the goals of the level in the battle parameters.
    void ResetFruitInfo();
    void OnTargetDead(TargetObject* target, const ShootResult* hit);
    // One goal of a random fruit (watermelon included) and a count of 1.
    static CollectFruitInfo RandomTargetFruit();

    void Awake() override;
    void OnDestroy() override;

private:
    // Reads the goals again when the battle parameters name another level.
    void Follow();
    int level_ = 0;
    km::Subscription listener_;
};

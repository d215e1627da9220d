#pragma once
// BattleResultPanel: the result screen ("Unpack/BattleResultPanel") shown after a target-practice
// match that reached the settlement. The level-carousel overlay makes it under itself and calls
// ShowWinOrLose; it destroys itself on Next, Replay and Home.
//
// When made it reads the level just played (CurrLevel, the battle parameters' level), the best
// level (MaxLevel, already with this win), the path step reached (IndexLevel: MaxLevel mod 10,
// 10 for 0) and the stored "REWARD_MAX_LEVEL" (the best level whose reward was played). A new
// reward level is a first win of a new best level: stored value < MaxLevel = CurrLevel.
//
// Fail: the fail state with the score and "FailAnimationNew"; only Home ("ready") and Replay (the
// caller's retry action, none from the overlay) answer.
// Win: the win sounds and the ten-step path of the block of ten levels (dots up to the reached
// step, its lines filled, reward marks: weapon preview always, boxes from level 500, keys above
// 500, the coin at step 6 above 30), "WinRewardAni", the parachute decision; 0.5 s later the
// weapon preview; after "WinRewardAni" the reward step:
//   - no new reward level: a dropped key adds one key and stores MaxLevel as rewarded;
//   - a new reward level: the marker moves to the reached step while its line fills (0.1 s),
//     then every tenth level grants its weapon (UnPack/ModelShowPanel), a key or box step plays
//     its mark when open, step 6 plays the coin from level 30;
// and then the buttons are wired (they do nothing before). Next shows the overlay's first child,
// closes the panel, moves the carousel on (LevelsMaker::ShowAnim) and sends "BATTLE_END" with
// the next level; Replay reloads the played level as a replay and hides the overlay.
//
// The weapon of the preview and the tenth-level award: from list position ceil(MaxLevel / 10) - 1
// of the reward weapon list on, the first weapon not owned (61 even when owned). A weapon
// without a Weapon row (84 on, in the list) is not previewed.
//
// The reward parachute shows only from level 15, with an initialised ad manager and a loaded
// rewarded ad, at most six times a day, on a step without a key or box, either on level 15 at
// best level 15 or, for a level not ending in 6 or 0, on a 1-in-4 draw. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "battle/result/BattleResultItem.h"
#include "data/progress/PlayerShootParam.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/entry/StageWrapperData.h"

class CountdownSettlement;
namespace Qel::Data {
class PlayerProxy;
}
namespace corvane {
class ShopWeaponUI;
}

class BattleResultPanel : public km::Component {
public:
    static constexpr const char* kFailAni = "FailAnimationNew";
    static constexpr const char* kParachuteAni = "WinRewardParachute";
    static constexpr const char* kWinAni = "WinRewardAni";
    static constexpr const char* kBattleEnd = "BATTLE_END";
    static constexpr float kPreviewDelay = 0.5f;
    static constexpr float kLineFill = 0.1f;
    static constexpr float kRewardDelay = 0.5f;
    static constexpr float kParachuteSpeed = 0.2f;
    static constexpr int32_t kParachuteLevel = 15;
    static constexpr int32_t kParachutesPerDay = 6;

    km::Handle<km::GameObject> WinState;
    km::Handle<km::GameObject> FailState;
    km::Handle<km::Button> BtnReplay;
    km::Handle<km::Button> BtnNext;
    km::Handle<km::Text> TxtDollar;
    km::Handle<km::GameObject> KeyContainer;
    km::Handle<km::GameObject> Container;
    km::Handle<km::GameObject> Dots;
    km::Handle<km::GameObject> PosItem;
    km::Handle<km::GameObject> linePoint;
    km::Handle<CountdownSettlement> Settle;
    km::Handle<km::Button> BtnReward;
    km::Handle<km::Button> BtnChallenge;
    km::Handle<km::ClipPlayer> Animation;
    km::Handle<km::ClipPlayer> WinAnim;
    km::Handle<km::Button> BtnFailHome;
    km::Handle<km::Button> BtnFailReplay;
    km::Handle<km::Text> TxtFailScore;
    km::Handle<corvane::ShopWeaponUI> weaponUI;
    km::Handle<corvane::ShopWeaponUI> weaponUIDarts;

    Qel::Data::PlayerShootParam ShootParam;
    std::function<void()> DoJob;
    int32_t CurrLevel = 0;
    int32_t MaxLevel = 0;
    int32_t IndexLevel = 0;
    float ItemOffsetY = 0.0f;
    std::vector<glm::vec2> DotPos;
    std::vector<km::Handle<km::Image>> Lines;
    std::vector<km::Handle<BattleResultItem>> Items;
    bool IsNewRewardLevel = false;
    int32_t NewUserRewardLevel = 10;
    int32_t RewardBoxOpenLevel = 500;
    int32_t RewardKeyOpenLevel = 500;
    int32_t RewardCoinOpenLevel = 30;
    int32_t maxWeaponRewardLV = 99999;
    std::vector<int32_t> KeyRewardLevels{1, 4, 7};
    std::vector<int32_t> BoxRewardLevels{3, 8, 10};
    std::vector<int32_t> BoxLVForNewVersion{3, 8};
    km::Handle<km::GameObject> curWeapon;
    bool isRewardWeapon = false;
    int32_t weaponId = 0;
    km::Handle<km::GameObject> goPath;
    float pathOffset = 30.0f;
    int32_t rewardMaxLevel = 0;
    int32_t mStageID = 0;

    void Awake() override;
    void OnDestroy() override;

    // The entry point: the result to show and the caller's retry action (may be empty).
    void ShowWinOrLose(const Qel::Data::PlayerShootParam& param, std::function<void()> tryMore);

    void EnterLevelOnClick();
    void Replay();
    void OnClickReward();
    void BackBtnOnClick();
    void ShowSlotMachine();
    void SetCurrency();

    // ---- prompts and further operations: nothing in the live flow calls them ----
    // A template may bind them. The prompt chain (a player without stamina): 2.3 s later (the
    // handle in UIManager::cor) a gift, the rating prompt or the level entry panel of `level`
    // (clamped to the last ChallengeData row); nothing while got items are pending with the mate
    // switch on.
    static constexpr float kPromptDelay = 2.3f;
    static constexpr float kModelScaleTime = 0.3f;
    void OnPhysicalVauleNone(int32_t level);
    // One gift or the rating prompt at once.
    void OnPromptEvaluation(int32_t level, const corvane::ChallengeDataDefine* challengeCfg,
                            Qel::Data::PlayerProxy* pProxy);
    void CreatEnterPanel(int32_t level);
    // The level entry panel's start action: "ENTER_LEVEL_CS" without a row, else the guarded load.
    static void Worker(const StageWrapperData& wrapperData);
    // The weapon of the block's tenth level as a 3D model over path point 10, 5 and 80 pixels
    // off, growing to twice its template scale over 0.3 s.
    void CreateWeaponModel_10_90();
    void CreateBox();
    void CreateKeys();
    void ArrowAnim() {}
    void UpdateKeyUI(int32_t) {}
    void UpdateSlotUI(bool) {}
    void ShowRewardBox() {}

    // The first mark of a path step, or null.
    BattleResultItem* FindRewardItem(int32_t index) const;
    // The buttons were wired (the win or the fail set).
    bool ButtonsWired() const { return wired_; }

private:
    void BtnEnabled(bool isWin);
    void LevelSwitch(int32_t level);
    void JumpToScene(int32_t level);
    void PlayMusic(bool win);
    void InitProgress();
    void CreateItem(SettleRewardType type, const std::vector<int32_t>& pos);
    void CreateWeapon();
    void CreateBoxs(bool gunInEnd);
    void CreateCoins();
    void CreateWeaponModel_10_60();
    void MoveAnim();
    void RewardAnim();
    void KeysAnim(bool isNewLvel);
    void PlayParachuteAni(int32_t level);
    void SetPathPostion();
    void StoreRewarded();
    void ShowParentContent();
    glm::vec3 DotPoint(int32_t index, float lift) const;

    km::TweenHandle TweenLTDescr;
    km::TweenHandle mTweenLTDescr;
    km::TweenHandle ltdTween;
    bool wired_ = false;
};

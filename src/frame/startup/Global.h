#pragma once
// Global: the start-up component on the object tagged "Global" in the first scene "Splash" (the
// object also carries BGMusic and survives scene loads).
//
// When created: 60 frames per second and a screen that never sleeps; kept across loads; the A/B
// group settled (drawn when the stored one is missing or not in the table); the platform bridge
// started; the framework built (facade, services, sound manager), BGMusic registered with the
// game state machine; the install-data check and copy; time scale 1; the stamina default; the
// scene-change hook. After the install step the table file is loaded as a routine on this object;
// when it published a table set the shooting tuning row is read, the install version recorded and
// "startup" sent; while the splash panel requested at start is still on its way, "startup" waits
// for it, so the panel's mediator is in place for the "cred" that follows. A table load that fails in any way
// stops start-up visibly: one error line naming the table file, the error panel, no "startup", and
// "APP_VERSION" cleared so the next start installs again. When started: the splash panel is requested (only
// in the scene "Splash"), the game-service client initialised.
//
// Its state is static (shared by the whole process); the service registry's reset restores it.

#include <map>
#include <string>

#include "frame/core/SceneName.h"
#include "frame/res/ResourcePaths.h"

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

class Global : public km::Component {
public:
    // The Level table's game types (a Level row's gameType).
    enum class GameType : int { Common = 0, CS = 1, DungeonExpedition = 2 };
    static constexpr bool IsGameType(int value) { return value >= 0 && value <= 2; }
    // A level's rule (a ChallengeData row's ConstraintType).
    enum class Enum_ConstraintType : int { Time = 1, Count = 2, Physic = 3, TimeFruit = 4 };
    // The kinds of monster a target can be (a target's monsterType).
    enum class MonsterType : int {
        Enemy = 0,
        Lock = 1,
        Boss = 2,
        Box = 3,
        Blast = 4,
        DeathPlayAni = 5,
        WeaponBox = 6,
        ItemBox = 7,
        Hornet = 8,
        AttackFly = 9,
        Normal = 10,
        N2 = 11,
        Zombie = 12,
        ZombieBoss = 13,
    };

    // The kinds of a dungeon battle reward (the type of a Level row's dungonBattleRewards text).
    enum class DungonRewardType : int { Gold = 0, MateFragment = 1, WeaponFragment = 2, TalentPoint = 3 };

    // A TreasureBox row's exchangeType: its thresholds count stars or crowns.
    enum class TreasureExchangeType : int { Star = 0, Crown = 1 };
    // A TreasureBox row's treasureDropType: the prize is a weapon's fragments or a mate piece's.
    enum class TreasureDropType : int { WeaponFragment = 0, MateFragment = 1 };

    // ---- static state (reset together with the service registry) ----
    static int& MaxLevel;        // 99999
    static int& returnOfBullet;  // 3
    static constexpr const char* timeStampChange = "CURR_TIMESTAMP";
    static constexpr const char* physicalVaule = "PHYSICALVAULE";
    static constexpr const char* firstLogin = "LOGIN";
    static constexpr const char* rewardMaxLevel = "REWARD_MAX_LEVEL";
    static constexpr const char* adRewardTime = "AD_REWARD_TIME";
    static constexpr const char* adRewardCount = "AD_REWARD_COUNT";
    static constexpr const char* adRewardWeapon = "AD_REWARD_WEAPON";
    static int& physicalStandard;  // 5
    static std::string& preScene;  // empty: none
    static std::map<int, int>& awardDic;
    static bool& NextIsMachine;

    // ---- constants ----
    static constexpr float waitRewardADTime = 3.0f;
    static constexpr int DefaultArmID = 1;
    static constexpr const char* _atlasName = "SpriteAtlas/MateIcon";
    static constexpr int flag = 80;
    static constexpr int LeftArrowScore = 10;
    static constexpr const char* DUNGON_WIN = "DUNGON_WIN";
    static constexpr const char* DUNGON_FAIL = "DUNGON_FAIL";
    static constexpr const char* DUNGON_QUIT = "DUNGON_QUIT";
    static constexpr const char* kContrastNewKey = "CONTRAST_NEW";
    static constexpr const char* kEvaluationKey = "Evaluation";
    static constexpr const char* kMonetaryKey = "MONETARY_SYSTEM_REAPLACE";
    static constexpr std::string_view kSplashPanel = ResourcePaths::LoadingPanel_EN;

    static constexpr bool isCnVersion() { return false; }
    static int currLevel();
    // Setting 0 also clears NextIsMachine.
    static void currLevel(int level);
    // "Evaluation": 7 written on the first read when missing.
    static int assessmentLevel();
    static void assessmentLevel(int value);
    // Below 1,000,000 the decimal integer; else count / 1000 (single precision, 7 significant
    // digits) followed by "K".
    static std::string CurrencyScaleConversion(int count);
    // The Language row's text in the device language's column ("" for id <= 0, with one error
    // line, or a missing row).
    static std::string GetLanguage(int id);
    // The one-time currency conversion (coins x 300 -> dollars, saturating) and the reward
    // weapons owned by the best level.
    static void ReplacementOfmonetarySystem();

    // The A/B group step of the start-up (public for tests).
    static void InitContrastTest();
    static void InitRavelt();

    // ---- hooks ----
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    void OnSceneChanged(const km::Scene* previous, const km::Scene* current);

    // The table load after the install step; `installed` is the install step's outcome.
    void Installed(bool installed);
    // Shows the error panel "UnPack/RoomIsFullRoot".
    static void ShowErrorPanel();

    // Sends "startup" now, or once the splash panel request has ended (SplashPanelEnded).
    void SendStartup();
    void SplashPanelEnded();

private:
    void ReadFinished();
    void InitFacade();
    void LoadSplashPanel();

    km::CallbackToken sceneToken_{};
    bool sceneHooked_ = false;
    bool splashPending_ = false;
    bool startupHeld_ = false;
};

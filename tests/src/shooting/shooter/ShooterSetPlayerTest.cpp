// Binding a match: the load bits and the ready step, the obstacle cue, the projectile between
// shots, the refill hand-over, the replacement weapon, the field camera and the aim point.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/StaticObjectManager.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "frame/core/Core.h"
#include "shooting/aim/AimController.h"
#include "shooting/arm/ArmController.h"
#include "shooting/arm/BaseArmView.h"
#include "shooting/arm/views/NewModelArmView.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/crosshair/CrosshairObject.h"
#include "shooting/hud/WeaponSystermEnter.h"
#include "src/shooting/ShootingFixture.h"
#include "targets/fields/FieldManager.h"

namespace shootingtest {
namespace {

using Qel::Util::DragProcessor;
using S = Shoot_Status;
using Bits = Shoot_Res_Status;

// An arm view whose ready animation reports when the test says so.
class ReportingView : public BaseArmView {
public:
    void Ready(Callback, ReadyCallback fillAfterReady) override { report = std::move(fillAfterReady); }
    ReadyCallback report;
};

// A view that counts its obstacle cues and closes them when the test says so.
class CueView : public ShootView {
public:
    void ShowObstacleCue(const std::string& name, corvane::TargetController*,
                         std::function<void()> doJob) override {
        cues.push_back(name);
        close = std::move(doJob);
    }
    std::vector<std::string> cues;
    std::function<void()> close;
};

class ShooterSetPlayerTest : public ShootingTest {
protected:
    void SetUp() override {
        ShootingTest::SetUp();
        for (int level : {1, 2, 3})
            AddLevel(level);
        for (int id : {31, 41, 62, 82})
            AddWeapon(id, id == 62 ? WeaponType::Shotgun : WeaponType::Riflt);
        Publish();
    }
    void TearDown() override {
        QelCore::Core::DCore = nullptr;
        ShootingTest::TearDown();
    }
    // The fixture's rig as the template makes it (Disable, no load bits), with an aim controller
    // on the eye, a crosshair mount and one arrow holder.
    Shooter* Bare(WeaponType type = WeaponType::Riflt) {
        Shooter* s = Rig(type);
        km::GameObject* eye = s->eyeCamera.Get()->GetGameObject();
        s->aimCtrl = eye->AddComponent<AimController>()->GetHandleAs<AimController>();
        km::GameObject* mount = km::GameObject::Create("CrosshairMount");
        mount->GetTransform().SetParent(&eye->GetTransform(), false);
        s->m_transCrosshairPos = mount->GetHandle();
        km::GameObject* holder = km::GameObject::Create("Holder");
        holder->GetTransform().SetParent(&s->GetTransform(), false);
        s->arrowParentList = {holder->GetHandle()};
        s->m_transScopePos = {};
        s->loadStatus = Bits::None;
        s->Status(S::Disable);
        s->mCurPlayer()->choosenFieldID = 1;
        return s;
    }
    // A crosshair object, with a "cross_center" below a child when asked.
    static km::GameObject* Crosshair(bool centre = true) {
        km::GameObject* c = km::GameObject::Create("Crosshair_Rifle");
        c->AddComponent<CrosshairObject>();
        km::GameObject* mesh = km::GameObject::Create("Mesh");
        mesh->GetTransform().SetParent(&c->GetTransform(), false);
        if (centre)
            km::GameObject::Create("cross_center")->GetTransform().SetParent(&mesh->GetTransform(), false);
        return c;
    }
    // The match set-up through the target-practice view, the rig shown, with the loader's
    // crosshair (none when given none).
    CueView* Bind(Shooter* s, km::GameObject* crosshair, std::function<void()> done = nullptr) {
        km::GameObject* arm = km::GameObject::Create("Arm");
        StaticObjectManager::goArm1() = arm->GetHandle();
        StaticObjectManager::goCrossHair1() =
            crosshair ? crosshair->GetHandle() : km::Handle<km::GameObject>();
        view = km::GameObject::Create("View")->AddComponent<CueView>();
        fm = std::make_shared<FieldManager>();
        s->SetPlayer(GameType::TargetPractice, s->mCurPlayer(), fm.get(), view, std::move(done));
        return view;
    }
    static void Arrive(Shooter* s) { s->AddArrowToWeapon(MakeTestArrow(km::GameObject::Create("Pool"))); }
    // Whether a touch now starts a draw.
    bool TouchDraws(Shooter* s) {
        s->mLastTouchTime = -10.0;
        s->OnInput(glm::vec3(540, 960, 0));
        const bool drew = s->Status() == S::Drawing;
        if (drew) s->Status(S::Idle);
        return drew;
    }
    Qel::Data::PlayerProxy* Proxy() {
        QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
        return QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    }

    CueView* view = nullptr;
    std::shared_ptr<FieldManager> fm;
};

// The entrance ends at once (no clip) before the arrow: the ready step makes the shooter Idle and
// runs `done`, but touches stay closed until the projectile is on the weapon; the crosshair bit
// sets the crosshair's clip speeds.
TEST_F(ShooterSetPlayerTest, TheReadyStepComesBeforeTheArrowWhileTouchesStayClosed) {
    Shooter* s = Bare();
    int done = 0;
    Bind(s, Crosshair(), [&done] { ++done; });
    EXPECT_EQ(s->Status(), S::Idle);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(s->loadStatus, Shoot_ResCls::set(Bits::Crosshair_Loaded, Bits::AttendAnim));
    EXPECT_FLOAT_EQ(Shooter::BOW_ANI()[Bow_Anim::idle].sp, 0.5f);
    EXPECT_FLOAT_EQ(Shooter::BOW_ANI()[Bow_Anim::pull].sp, 1.6f);
    EXPECT_NE(s->m_transScopePos.Get(), nullptr);
    EXPECT_TRUE(
        s->m_transScopePos.Get()->GetTransform().IsChildOf(s->m_transCrosshairPos.Get()->GetTransform()))
        << "the crosshair is mounted";
    EXPECT_FALSE(TouchDraws(s)) << "no projectile yet";
    Arrive(s);
    EXPECT_TRUE(s->VisionOk());
    EXPECT_EQ(s->aimCtrl.Get()->scope, s->m_transScopePos) << "the aim is bound with all three bits";
    EXPECT_TRUE(TouchDraws(s));
}

// Touches before the ready step: while a load bit is missing nothing draws; when the entrance
// bit comes last with the aim controller missing, nothing more runs, so the shooter stays Disable
// and a touch counts as one on the interface.
TEST_F(ShooterSetPlayerTest, ATouchBeforeTheReadyStepDoesNothing) {
    struct Case {
        const char* name;
        bool aim;
        std::vector<Bits> bits;  // set in this order
        S status;
        bool draws;
    } cases[] = {
        {"the entrance still running", true, {Bits::Crosshair_Loaded, Bits::Arrow_Loaded}, S::Disable, false},
        {"the entrance last, no aim controller",
         false,
         {Bits::Crosshair_Loaded, Bits::Arrow_Loaded, Bits::AttendAnim},
         S::Disable,
         false},
        {"the entrance last",
         true,
         {Bits::Crosshair_Loaded, Bits::Arrow_Loaded, Bits::AttendAnim},
         S::Idle,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shooter* s = Bare();
        if (!c.aim) s->aimCtrl = {};
        s->SetPlayer(GameType::TargetPractice, s->mCurPlayer(), nullptr, nullptr, nullptr);
        s->m_transScopePos = km::GameObject::Create("cross_center")->GetHandle();
        for (Bits b : c.bits)
            s->Set_Load_Status(b);
        EXPECT_EQ(s->Status(), c.status);
        EXPECT_EQ(TouchDraws(s), c.draws);
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
    }
}

// A crosshair without "cross_center" leaves no scope point: one log line and its bit clear.
TEST_F(ShooterSetPlayerTest, ACrosshairWithoutItsCentreKeepsInputClosed) {
    Shooter* s = Bare();
    Bind(s, Crosshair(false));
    Arrive(s);
    EXPECT_EQ(CountLog("has no cross_center"), 1);
    EXPECT_EQ(s->m_transScopePos.Get(), nullptr);
    EXPECT_FALSE(Shoot_ResCls::check(s->loadStatus, Bits::Crosshair_Loaded));
    EXPECT_FALSE(TouchDraws(s));
    Shooter* none = Bare();
    Bind(none, nullptr);
    EXPECT_FALSE(Shoot_ResCls::check(none->loadStatus, Bits::Crosshair_Loaded)) << "no crosshair object";
}

// The Idle of the ready step after a stored lottery weapon and on a Time level.
TEST_F(ShooterSetPlayerTest, TheReadyStepWaitsForTheLotteryWeaponAndTheTimeLevel) {
    struct Case {
        const char* name;
        const char* reward;  // stored under "1REWARD"; empty: none
        Global::Enum_ConstraintType rule;
        float wait;
    } cases[] = {
        {"nothing stored", "", Global::Enum_ConstraintType::Count, 0.0f},
        {"a lottery buff", "100", Global::Enum_ConstraintType::Count, 0.0f},
        {"a lottery weapon", "61", Global::Enum_ConstraintType::Count, 2.0f},
        {"a Time level", "", Global::Enum_ConstraintType::Time, 3.0f},
        {"both", "61", Global::Enum_ConstraintType::Time, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        km::Preferences::Instance().DeleteKey("1REWARD");
        if (*c.reward) km::Preferences::Instance().SetString("1REWARD", c.reward);
        Shooter* s = Bare();
        s->mCurPlayer()->ConstraintType = c.rule;
        int done = 0;
        s->SetPlayer(GameType::TargetPractice, s->mCurPlayer(), nullptr, nullptr, [&done] { ++done; });
        s->Set_Load_Status(Bits::AttendAnim);
        EXPECT_EQ(done, 1) << "`done` at once";
        const int frames = static_cast<int>(c.wait * 60.0f);
        if (frames > 0) {
            Frames(frames - 2);
            EXPECT_EQ(s->Status(), S::Disable);
            Frames(4);
        }
        EXPECT_EQ(s->Status(), S::Idle);
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
    }
}

// The cue of a prompt target: its kind is the name up to the first "_" (the whole name without
// one), stored before the cue shows, so each kind is cued once per installation, in any level.
TEST_F(ShooterSetPlayerTest, EachObstacleKindIsCuedOnce) {
    const auto prompt = [&](const char* name, int round) {
        TargetObject* t =
            Target(Box(name, {0, 1, 20 + round}, {1, 1, 1}), TargetAttribs::ExistByRound, 10, round);
        t->targetCtrl.Get()->promptType = corvane::TargetController::TargetPromptType::CanAttack;
    };
    prompt("Bee_01(Clone)", 0);
    prompt("Drone(Clone)", 1);
    struct Case {
        const char* name;
        int level;
        std::vector<std::string> cues;
    } cases[] = {
        {"a fresh installation", 1, {"Bee_01"}},
        {"Bee stored, another level", 2, {"Drone"}},
        {"both stored, a third level", 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shooter* s = Bare();
        s->mCurPlayer()->maxRoundIndex = 1;
        s->mCurPlayer()->choosenFieldID = c.level;
        CueView* v = Bind(s, Crosshair());
        EXPECT_EQ(v->cues, c.cues);
        EXPECT_EQ(s->Status(), c.cues.empty() ? S::Idle : S::Disable) << "Idle once the cue closes";
        if (v->close) v->close();
        EXPECT_EQ(s->Status(), S::Idle);
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
    }
    EXPECT_EQ(km::Preferences::Instance().GetInt("Bee"), 1);
    EXPECT_EQ(km::Preferences::Instance().GetInt("Drone"), 1) << "a name without '_' is its own kind";
}

// Re-arming: a miss not on the ground, a wall or a target; a hit whose final target lets
// projectiles through and that did not end on the ground or a wall. The miss tag is not read.
TEST_F(ShooterSetPlayerTest, ThePreviousArrowIsReArmedByHowTheShotEnded) {
    Shooter* s = Bare();
    ArrowObject* arrow = MakeTestArrow(s->arrowParentList.front().Get());
    s->mArrowObj = arrow->GetHandleAs<ArrowObject>();
    TargetObject* pen = Target(Box("Pen", {0, 1, 30}, {1, 1, 1}), TargetAttribs::IsPenetrative);
    TargetObject* stop = Target(Box("Stop", {0, 1, 40}, {1, 1, 1}), TargetAttribs::ExistByRound);
    using H = HitObjectType;
    struct Case {
        bool hit;
        TargetObject* final;
        H kind;
        bool reuse;
    } cases[] = {
        {false, nullptr, H::None, true},  {false, nullptr, H::Ground, false},
        {false, nullptr, H::Wall, false}, {false, nullptr, H::Target, false},
        {true, pen, H::Target, true},     {true, pen, H::None, true},
        {true, pen, H::Ground, false},    {true, pen, H::Wall, false},
        {true, stop, H::Target, false},   {true, nullptr, H::Target, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.hit << " " << (c.final ? c.final->m_targetData.ResourceName : "-") << " "
                     << static_cast<int>(c.kind));
        arrow->final_to = c.final;
        for (EnvMaterials tag : {EnvMaterials::None, EnvMaterials::wood})
            EXPECT_EQ(s->getNewOrResetArrow(c.hit, tag, c.kind), c.reuse);
    }

    CaptureTrace();
    arrow->final_to = pen;
    arrow->GetGameObject()->SetActive(false);
    arrow->GetTransform().SetLocalPosition({1, 2, 3});
    s->loadStatus = Bits::All_Done;
    s->resetPreArrow();
    EXPECT_EQ(arrow->final_to, nullptr);
    EXPECT_TRUE(arrow->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(arrow->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(s->loadStatus, Bits::All_Done) << "the projectile stays loaded";
    s->getNewArrow();
    EXPECT_FALSE(Shoot_ResCls::check(s->loadStatus, Bits::Arrow_Loaded)) << "input closed until it arrives";
    EXPECT_EQ(s->Go_Arrow.Get(), nullptr);
    const auto lines = TraceLines("shot");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with("shot arrow reuse"));
    EXPECT_TRUE(lines[1].ends_with("shot arrow new"));
}

// The shotgun's hand-over: 0.6 x the reported "Ready" clip after the report, Aiming, dragging on,
// no refill, the depot Enable, then the callback; nothing without a report.
TEST_F(ShooterSetPlayerTest, TheRefillHandOverWaitsForTheReadyClipsReport) {
    Shooter* s = Bare(WeaponType::Shotgun);
    auto* arm = km::GameObject::Create("Arm")->AddComponent<ArmController>();
    auto* rview = arm->GetGameObject()->AddComponent<ReportingView>();
    arm->armView = rview->GetHandleAs<BaseArmView>();
    s->armCtrl = arm->GetHandleAs<ArmController>();
    auto* animator = km::GameObject::Create("Gun")->AddComponent<km::Animator>();
    animator->SetController(km::AnimatorController::FromJsonText(
        R"({"defaultState": "Idle", "states": [{"name": "Idle", "loop": true}, {"name": "Ready", "clip": "Ready", "length": 1.0}]})",
        "Gun"));
    ASSERT_FLOAT_EQ(Shooter::GetClipLength(animator, "Ready"), 1.0f);
    s->Status(S::Idle);
    s->isFillingBullet = true;
    s->weaponsDepotState(Shooter::WeaponsDepotState::Disable);
    DragProcessor::SetActivated(false);
    int calls = 0;
    s->SetRedayState([&calls] { ++calls; });
    Frames(120);
    EXPECT_EQ(calls, 0) << "no report yet";
    ASSERT_TRUE(rview->report);
    rview->report(animator, "Ready");
    Frames(34);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s->Status(), S::Idle);
    Frames(4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s->Status(), S::Aiming);
    EXPECT_TRUE(DragProcessor::IsActivated());
    EXPECT_FALSE(s->isFillingBullet);
    EXPECT_EQ(s->weaponsDepotState(), Shooter::WeaponsDepotState::Enable);

    // A view that never reports never ends it.
    auto* silent = arm->GetGameObject()->AddComponent<NewModelArmView>();
    arm->armView = silent->GetHandleAs<BaseArmView>();
    s->isFillingBullet = true;
    s->SetRedayState([&calls] { ++calls; });
    Frames(300);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(s->isFillingBullet);
}

// The replacement weapon: the owned weapons by orderNum, the first with more than three shots left
// (in a dungeon cell 10 minus its used dungeon bullets); else 81 or 61; without owned weapons 1 or 23.
TEST_F(ShooterSetPlayerTest, TheBestWeaponIsTheFirstByOrderWithMoreThanThreeShots) {
    auto* proxy = Proxy();
    corvane::Player& player = corvane::Player::instance();
    corvane::TableData& tables = *DataManager::Instance().csvData;
    const auto owned = [&tables](std::vector<std::pair<int, int>> idOrder) {
        auto& list = WeaponSystermEnter::owendWeaponList();
        list.clear();
        for (auto [id, order] : idOrder) {
            if (corvane::WeaponDefine* w = tables.GetWeaponByid(id)) w->orderNum = order;
            list.push_back(id);
        }
    };
    struct Case {
        const char* name;
        WeaponType type;
        std::vector<std::pair<int, int>> weapons;  // id, orderNum
        int cell;
        std::vector<std::pair<int, int>> used;  // dungeon bullets used by id
        int best;
    } cases[] = {
        {"no owned weapon, rifle battle", WeaponType::Riflt, {}, 0, {}, 1},
        {"no owned weapon, shotgun battle", WeaponType::Shotgun, {}, 0, {}, 23},
        {"the highest order with 7 left", WeaponType::Riflt, {{31, 1}, {41, 5}, {82, 3}}, 4, {{41, 3}}, 41},
        {"the highest order is down to 3", WeaponType::Riflt, {{31, 1}, {41, 5}, {82, 3}}, 4, {{41, 7}}, 82},
        {"every one at 3 or fewer, rifle", WeaponType::Riflt, {{31, 1}, {41, 5}}, 4, {{31, 7}, {41, 9}}, 81},
        {"every one at 3 or fewer, shotgun", WeaponType::Shotgun, {{62, 2}}, 4, {{62, 12}}, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proxy->create(1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, GameType::TargetPractice, c.cell);
        auto bullets = player.GetDungonBullets();
        for (int id : {31, 41, 62, 82})
            bullets.Remove(id);
        for (auto [id, n] : c.used)
            bullets.Set(id, n);
        owned(c.weapons);
        Shooter* s = Bare(c.type);
        EXPECT_EQ(s->GetTheBestWeapon(), c.best);
        owned({});
        EXPECT_EQ(s->GetTheBestWeapon(), c.best) << "the list is taken once";
        km::GameObject::Destroy(s->GetGameObject());
        Frames(1);
    }
}

// The field's cameras: far planes by the field's name, the eye holder and the follow camera at
// (0, 5, 0), the eye's field of view from the level of the field row (50 for 0 or no row, with
// one log line for no row).
TEST_F(ShooterSetPlayerTest, TheFieldCameraFollowsTheFieldsNameAndLevelRow) {
    Shooter* s = Bare();
    corvane::TableData& tables = *DataManager::Instance().csvData;
    tables.GetLevelByID(1)->fov = 40;
    km::GameObject* holder = km::GameObject::Create("EyeHolder");
    holder->GetTransform().SetParent(&s->GetTransform(), false);
    s->eyeCamera.Get()->GetTransform().SetParent(&holder->GetTransform(), false);
    auto* gun = km::GameObject::Create("Gun")->AddComponent<km::Camera>();
    s->gunCamera = gun->GetHandleAs<km::Camera>();
    km::GameObject* track = km::GameObject::Create("Trackor");
    track->GetTransform().SetParent(&s->GetTransform(), false);
    auto* follow = track->AddComponent<LocalMoveCamera>();
    follow->curCamera = track->AddComponent<km::Camera>()->GetHandleAs<km::Camera>();
    s->camTrack = follow->GetHandleAs<LocalMoveCamera>();
    struct Case {
        const char* field;
        int levelId;  // the field row's ID; 9 has no level row
        int levelFov;
        float far, fov;
        int logs;
    } cases[] = {
        {"field", 1, 40, 3000.0f, 40.0f, 0},
        {"Bake_Military", 1, 40, 1300.0f, 40.0f, 0},
        {"Bake_Military", 1, 0, 1300.0f, 50.0f, 0},
        {"field", 9, 0, 3000.0f, 50.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.field << " " << c.levelId << " " << c.levelFov);
        ClearLog();
        tables.GetLevelByID(1)->fov = c.levelFov;
        corvane::FieldDataDefine row;
        row.ID = c.levelId;
        holder->GetTransform().SetLocalPosition({1, 1, 1});
        s->adjustCamera(c.field, &row);
        for (km::Camera* cam : {s->eyeCamera.Get(), gun, follow->curCamera.Get()})
            EXPECT_FLOAT_EQ(cam->farClipPlane, c.far);
        EXPECT_EQ(holder->GetTransform().GetLocalPosition(), glm::vec3(0, 5, 0));
        EXPECT_EQ(track->GetTransform().GetLocalPosition(), glm::vec3(0, 5, 0));
        EXPECT_FLOAT_EQ(s->eyeCamera.Get()->fieldOfView, c.fov);
        EXPECT_EQ(CountLog("adjustCamera: no level row"), c.logs);
    }
}

// The point a monster aims at: the aim controller's centre, x within offsetScopeX, y lowered by a
// draw within offsetScopeY; the same seed gives the same points.
TEST_F(ShooterSetPlayerTest, TheAimPointStaysInItsRangesAndFollowsTheSeed) {
    Shooter* s = Bare();
    const glm::vec3 centre = s->aimCtrl.Get()->GetPlayerCenter();
    const auto draw = [&](uint64_t seed) {
        km::Random::Global().Seed(seed);
        std::vector<glm::vec3> points;
        for (int i = 0; i < 200; ++i)
            points.push_back(s->GetPlayerTargetPos());
        return points;
    };
    const std::vector<glm::vec3> points = draw(7);
    for (const glm::vec3& p : points) {
        const glm::vec3 d = p - centre;
        EXPECT_GE(d.x, -0.05f);
        EXPECT_LE(d.x, 0.05f);
        EXPECT_GE(d.y, -2.0f);
        EXPECT_LE(d.y, -0.5f);
        EXPECT_FLOAT_EQ(d.z, 0.0f);
    }
    EXPECT_EQ(draw(7), points);
    EXPECT_NE(draw(8), points);
}

}  // namespace
}  // namespace shootingtest

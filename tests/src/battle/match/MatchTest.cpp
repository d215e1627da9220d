// The match over level 3 of the built content (two rounds: 301 and 302, then 303, 304 and 306):
// the round decision for each rule, the end delays, the end timers bound to the HUD, the wave
// start after the ready step, the refill on a round change and the left-bullet recovery. Shots
// are records set as the match's current shot, their targets killed by hand (hits do not kill
// yet), then the shot's end of track.

#include <gtest/gtest.h>

#include "battle/match/ShootMediator.h"
#include "battle/root/LevelHelper.h"
#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/events/Messenger.h"
#include "engine/physics/Colliders.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/mvc/OrvexFacade.h"
#include "services/ads/AdArrow.h"
#include "shooting/hud/MagazineClipController.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"
#include "src/battle/BattleFixture.h"
#include "targets/behaviours/burst/ExplodingKeyPig.h"
#include "targets/behaviours/burst/TimeBombTarget.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"
#include "tools/ShotInjector.h"

namespace battletest {
namespace {

using SOM = StaticObjectManager;
using Rule = Global::Enum_ConstraintType;

class MatchTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        MediatorPlug::Register<ShootMediator>(MediatorEnum::Shoot, ShootMediator::NAME);
        Tables().GetFieldDataByID(3)->FieldShapeID = 1;  // level 3 on its own scene field
        matchEnds = km::Subscription(km::Messenger::AddListener<>("MATCH_END", [this] { ++ends; }));
    }
    // Loads `level` as the splash does and steps until the shooter is bound and ready.
    ShootMediator* Load(int level) {
        auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
        proxy->create(1, 100, 100, 100, level, Hand::LeftHand, GameMode::Play, GameType::TargetPractice, 0);
        SOM::LoadBattleField(level, GameType::TargetPractice, true);
        EXPECT_TRUE(StepUntilLoaded());
        Step(5);
        return Mediator();
    }
    static ShootMediator* Mediator() {
        return dynamic_cast<ShootMediator*>(
            OrvexFacade::Instance().RetrieveMediator(ShootMediator::NAME).get());
    }
    static TargetManager& Targets() { return *TargetManager::Instance(); }
    // Kills every real target of the round.
    static void ClearRound(int round) {
        for (TargetObject* t : Targets().GetRoundTargets(round))
            if (t->isRealTarget) t->IsDead = true;
    }
    // A shot of the current round that hit nothing, made the match's current shot.
    static void Shot(ShootMediator& m) {
        auto data = std::make_shared<ShootData>();
        data->round = m.CurPlayer->curRound;
        m.CurPlayer->curShoot(data);
    }
    static bool OfferOpen() { return km::GameObject::Find("AdArrow(Clone)") != nullptr; }

    km::Subscription matchEnds;
    int ends = 0;
};

TEST_F(MatchTest, TheShootRootPanelMakesOneMatchWhoseSreadyLoadsLevelThree) {
    ShootMediator* m = Load(3);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->CurPlayer, nullptr);
    EXPECT_EQ(m->MaxRound, 1);
    EXPECT_EQ(m->CurPlayer->maxRoundIndex, 1);
    EXPECT_EQ(m->baseView.Get()->GetGameObject(), LevelHelper::shootRootPanelCompared().Get());
    auto lines = Lines("battle");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "battle ready 3"), lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "battle round 0"), 0)
        << "the first wave waits for its clip";
    Step(61);
    lines = Lines("battle");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "battle round 0"), 1);
    Shooter* shooter = m->baseView.Get()->shooter.Get();
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->Status(), Shoot_Status::Idle);
    EXPECT_EQ(shooter->loadStatus, Shoot_Res_Status::All_Done);
}

// The round decision of each rule on a two-round level: whether the round advances, a match end
// is scheduled, or the extra-shots offer opens instead.
TEST_F(MatchTest, TheRoundDecisionFollowsTheLevelsRule) {
    struct Case {
        const char* name;
        Rule rule;
        int round;
        bool cleared, usedUp, goal;
        bool advances, ends, offer;
    };
    const Case cases[] = {
        {"none: cleared does nothing", Rule{}, 0, true, false, false, false, false, false},
        {"none: the goal ends", Rule{}, 0, false, false, true, false, true, false},
        {"time: cleared advances", Rule::Time, 0, true, false, false, true, false, false},
        {"time: last round cleared ends", Rule::Time, 1, true, false, false, false, true, false},
        {"time: the goal does not end", Rule::Time, 0, false, false, true, false, false, false},
        {"count: cleared advances", Rule::Count, 0, true, false, false, true, false, false},
        {"count: cleared with the last shot advances", Rule::Count, 0, true, true, false, true, false, false},
        {"count: last round cleared ends", Rule::Count, 1, true, false, false, false, true, false},
        {"count: out of shots below gold offers shots", Rule::Count, 0, false, true, false, false, false,
         true},
        {"count: out of shots with the goal ends", Rule::Count, 0, false, true, true, false, true, false},
        {"count: the goal ends", Rule::Count, 0, false, false, true, false, true, false},
        {"count: nothing", Rule::Count, 0, false, false, false, false, false, false},
        {"physic: no enemy advances", Rule::Physic, 0, false, false, false, true, false, false},
        {"physic: no enemy in the last round ends", Rule::Physic, 1, false, false, false, false, true, false},
        {"fruit: cleared does nothing", Rule::TimeFruit, 0, true, false, false, false, false, false},
        {"fruit: the goal ends", Rule::TimeFruit, 0, false, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tables().GetChallengeDataByID(3)->ConstraintType = static_cast<int>(c.rule);
        ShootMediator* m = Load(3);
        ASSERT_NE(m, nullptr);
        PlayerInfo& p = *m->CurPlayer;
        p.curRound = c.round;
        if (c.cleared) ClearRound(c.round);
        p.initedArrowCnt = 8;
        p.curArrow = c.usedUp ? 7 : 2;
        if (c.goal) p.curScore = 200;
        Shot(*m);
        m->RoundFinish();
        EXPECT_EQ(p.curRound, c.round + (c.advances ? 1 : 0));
        EXPECT_EQ(m->HasPendingEnd(), c.ends);
        EXPECT_EQ(OfferOpen(), c.offer);
        if (km::GameObject* offer = km::GameObject::Find("AdArrow(Clone)")) km::GameObject::Destroy(offer);
        Step();
    }
}

// A Count level out of shots below the Gold score: "continue" on the offer ends the match.
TEST_F(MatchTest, TheOffersContinueEndsTheMatch) {
    ShootMediator* m = Load(3);
    m->CurPlayer->curArrow = m->CurPlayer->initedArrowCnt - 1;
    Shot(*m);
    m->RoundFinish();
    km::GameObject* offer = km::GameObject::Find("AdArrow(Clone)");
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(m->HasPendingEnd());
    offer->GetComponent<AdArrow>()->OnClickContinue();
    EXPECT_EQ(ends, 1);
    Step();
    EXPECT_EQ(km::GameObject::Find("AdArrow(Clone)"), nullptr);
}

// The wait before a scheduled end: (bullets left - 1) x 0.3 + 1 s, an unlimited clip counting as
// none, 2 s on TimeFruit levels; 10 points per bullet left come 0.8 s in.
TEST_F(MatchTest, EndDelaysFollowTheBulletsLeft) {
    struct Case {
        const char* name;
        Rule rule;
        int clipAfterShot;
        float delay;
        int points;
    };
    const Case cases[] = {
        {"one bullet", Rule::Count, 1, 1.0f, 10},
        {"two bullets", Rule::Count, 2, 1.3f, 20},
        {"none", Rule::Count, 0, 0.7f, 0},
        {"unlimited, five shots down", Rule::Count, PlayerInfo::kUnlimited - 5, 0.7f, 0},
        {"fruit: no recovery", Rule::TimeFruit, 3, 2.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tables().GetChallengeDataByID(3)->ConstraintType = static_cast<int>(c.rule);
        ShootMediator* m = Load(3);
        ASSERT_NE(m, nullptr);
        PlayerInfo& p = *m->CurPlayer;
        p.curScore = 200;
        p.bulletsInClip = c.clipAfterShot + 1;
        Shot(*m);
        m->RoundFinish();
        EXPECT_FLOAT_EQ(m->delayTime, c.delay);
        ASSERT_TRUE(m->HasPendingEnd());
        EXPECT_TRUE(m->baseView.Get()->shooter.Get()->isStopShoot);
        ends = 0;
        const int frames = static_cast<int>(std::lround(c.delay * 60.0f));
        Step(frames - 2);
        EXPECT_EQ(ends, 0);
        Step(4);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(p.curScore, 200 + c.points);
    }
}

TEST_F(MatchTest, TheMagazineCountsAClipAbove2Pow30AsUnlimited) {
    PlayerInfo p;
    for (int clip : {PlayerInfo::kUnlimited, PlayerInfo::kUnlimited - 5, (1 << 30) + 1}) {
        p.bulletsInClip = clip;
        EXPECT_TRUE(MagazineClipController::IsUnlimited(clip));
        EXPECT_EQ(MagazineClipController::LeftBullets(p), 0);
    }
    p.bulletsInClip = 1 << 30;
    EXPECT_FALSE(MagazineClipController::IsUnlimited(p.bulletsInClip));
}

// A dead oil drum sets delayTime 3 on a shot that does not end the match.
TEST_F(MatchTest, ADeadDrumSetsTheDelayOnAShotThatGoesOn) {
    ShootMediator* m = Load(3);
    ASSERT_NE(m, nullptr);
    TargetObject* drum = nullptr;
    for (TargetObject* t : Targets().GetRoundTargets(0))
        if (!drum && t->m_objShape.Get() && t->m_objShape->GetComponentInChildren<km::Collider>(true))
            drum = t;
    ASSERT_NE(drum, nullptr);
    km::Collider* zone = drum->m_objShape->GetComponentInChildren<km::Collider>(true);
    auto* ctrl = drum->m_objShape->AddComponent<corvane::TargetController>();
    ctrl->TcType = corvane::TargetController::ObstacleType::OilDrum;
    ctrl->colliders.push_back({zone->GetHandleAs<km::Collider>(), 10});
    drum->targetCtrl = ctrl->GetHandleAs<corvane::TargetController>();
    drum->IsDead = true;
    auto data = std::make_shared<ShootData>();
    data->round = 0;
    ShootResult hit;
    hit.hitCollider =
        drum->m_objShape->GetComponentInChildren<km::Collider>(true)->GetHandleAs<km::Collider>();
    data->listResults = std::vector<ShootResult>{hit};
    m->CurPlayer->curShoot(data);
    m->RoundFinish();
    EXPECT_FLOAT_EQ(m->delayTime, 3.0f);
    EXPECT_TRUE(m->isBelleDie);
    EXPECT_FALSE(m->HasPendingEnd());
}

// Leaving a match while its end is pending: "free", or the HUD destroyed, and no end follows.
TEST_F(MatchTest, APendingEndDiesWithTheHudOrOnFree) {
    for (bool viaFree : {true, false}) {
        SCOPED_TRACE(viaFree ? "free" : "HUD destroyed");
        ShootMediator* m = Load(3);
        ASSERT_NE(m, nullptr);
        m->CurPlayer->curScore = 200;
        Shot(*m);
        m->RoundFinish();
        ASSERT_TRUE(m->HasPendingEnd());
        ends = 0;
        if (viaFree)
            OrvexFacade::Instance().SendNotification("free");
        else
            km::GameObject::Destroy(LevelHelper::shootRootPanelCompared().Get());
        Step(180);
        EXPECT_EQ(ends, 0);
    }
}

// The round advances and the next wave starts after the wave clip; a rifle round change with an
// empty clip and 3 shots left fills 3 first.
TEST_F(MatchTest, ARifleRoundChangeRefillsAndStartsTheNextWave) {
    ShootMediator* m = Load(3);
    ASSERT_NE(m, nullptr);
    Step(61);
    PlayerInfo& p = *m->CurPlayer;
    p.initedArrowCnt = 8;
    p.curArrow = 4;
    p.bulletsInClip = 1;
    ClearRound(0);
    trace.clear();
    ClearLog();
    Shot(*m);
    m->RoundFinish();
    EXPECT_EQ(p.curRound, 1);
    EXPECT_EQ(CountLog("Round:1, MatchEnd:False , maxRound:1"), 1);
    EXPECT_EQ(p.bulletsInClip, std::min(3, p.weapon()->clipCapcity));
    auto* view = dynamic_cast<ShootView*>(m->baseView.Get());
    EXPECT_EQ(view->waveText_en.Get()->GetText(), "2");
    EXPECT_EQ(Lines("battle"), std::vector<std::string>{"battle score 0 0 0"})
        << "the wave waits for its clip";
    Step(61);
    EXPECT_EQ(Lines("battle"), (std::vector<std::string>{"battle score 0 0 0", "battle round 1"}));
}

// The lottery result stored for the level: a weapon holds the first wave 2 s after the ready
// step, a buff does not; the wave's round starts after the 1 s wave clip.
TEST_F(MatchTest, ALotteryWeaponHoldsTheFirstWaveTwoSeconds) {
    for (const auto& [stored, frames] : {std::pair{"5", 180}, std::pair{"150", 60}}) {
        SCOPED_TRACE(stored);
        km::Preferences::Instance().SetString("3REWARD", stored);
        trace.clear();
        Load(3);
        Step(240);
        auto frameOf = [this](const std::string& line) {
            for (const std::string& l : Trace())
                if (l.ends_with(" " + line)) return std::stoi(l.substr(1, l.find(' ') - 1));
            return -1;
        };
        const int ready = frameOf("battle ready 3");
        ASSERT_GE(ready, 0);
        EXPECT_NEAR(frameOf("battle round 0") - ready, frames, 1);
    }
}

// Only levels above 3 (up to 99999) can grant a crown; the stage label names the level.
TEST_F(MatchTest, TheCrownAndTheStageLabelFollowTheLevelId) {
    ShootMediator* m = Load(3);
    ASSERT_NE(m, nullptr);
    auto* view = dynamic_cast<ShootView*>(m->baseView.Get());
    for (const auto& [id, crown] : {std::pair{1, false}, std::pair{3, false}, std::pair{4, true},
                                    std::pair{99999, true}, std::pair{100000, false}}) {
        corvane::ChallengeDataDefine row = *m->challenge;
        row.ID = id;
        view->loadUI(&row);
        EXPECT_EQ(view->hasCrown, crown) << id;
        EXPECT_EQ(view->textStage.Get()->GetText(), "Stage " + std::to_string(id));
    }
}

// Injected shots: refused while the shooter may not shoot; fired through the shooter, the
// projectile applies the hit during its flight and the follow camera's single end of track reaches
// the match's round step (one shot used, the shot closed, a projectile on the weapon again).
TEST_F(MatchTest, AnInjectedShotEndsInTheMatchsRoundStep) {
    ShootMediator* m = Load(3);
    ASSERT_NE(m, nullptr);
    Step(61);
    Shooter& shooter = *m->baseView.Get()->shooter.Get();
    shooter.isStopShoot = true;
    EXPECT_EQ(ShotInjector::Fire(shooter, {{301, "ring10"}}), nullptr);
    shooter.isStopShoot = false;
    EXPECT_EQ(ShotInjector::Fire(shooter, {{399, "ring10"}}), nullptr) << "no such target";

    int hits = 0;
    km::Subscription hitListener(km::Messenger::AddListener<TargetObject*, const ShootResult*>(
        "TARGET_BE_HIT", [&hits](TargetObject*, const ShootResult*) { ++hits; }));
    for (const bool miss : {false, true}) {
        SCOPED_TRACE(miss ? "miss" : "hit");
        for (int i = 0; i < 300 && !ShotInjector::Accepts(shooter); ++i)
            Step();
        ASSERT_TRUE(ShotInjector::Accepts(shooter)) << "re-armed after the previous shot";
        hits = 0;
        const int used = m->CurPlayer->curArrow;
        trace.clear();
        auto shot = miss ? ShotInjector::Fire(shooter, {}) : ShotInjector::Fire(shooter, {{301, "ring10"}});
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(m->CurPlayer->curShoot(), shot);
        EXPECT_TRUE(shooter.bulletFlying);
        EXPECT_EQ(ShotInjector::Fire(shooter, {}), nullptr) << "one shot in flight";
        for (int i = 0; i < 600 && m->CurPlayer->curArrow == used; ++i)
            Step();
        EXPECT_EQ(m->CurPlayer->curArrow, used + 1);
        EXPECT_EQ(hits, miss ? 0 : 1);
        EXPECT_FALSE(shooter.bulletFlying);
        Step(60);
        const auto shots = Lines("shot");
        EXPECT_EQ(std::count(shots.begin(), shots.end(), "shot end"), 1) << "the shot ends once";
        EXPECT_EQ(std::count_if(shots.begin(), shots.end(),
                                [](const std::string& l) { return l.starts_with("shot launch "); }),
                  1);
        // The round step's projectile: the rifle's arrow comes back after a miss into nothing and
        // after a target that lets it through; a stopping target keeps it.
        const TargetObject* hit =
            miss ? nullptr : Targets().FindObject(shot->round, (*shot->listResults)[0].id);
        const bool reuse = miss || TargetAttriExt::check(hit->viewAttribute(), TargetAttribs::IsPenetrative);
        std::vector<std::string> arrows;
        std::copy_if(shots.begin(), shots.end(), std::back_inserter(arrows),
                     [](const std::string& l) { return l.starts_with("shot arrow "); });
        EXPECT_EQ(arrows, std::vector<std::string>{reuse ? "shot arrow reuse" : "shot arrow new"});
    }
}

// On a one-round rifle level the weapon button greys while drawing, aiming or loosing, and the
// cancel area shows only while aiming.
TEST_F(MatchTest, AOneRoundRifleLevelGreysTheWeaponButtonWhileAShotIsUnderWay) {
    ShootMediator* m = Load(1);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->MaxRound, 0);
    auto* view = dynamic_cast<ShootView*>(m->baseView.Get());
    km::Image* gun =
        view->btn_weapon.Get()->GetTransform().Find("gun")->GetGameObject()->GetComponent<km::Image>();
    struct Case {
        Shoot_Status state;
        bool usable, cancel;
    };
    for (const Case& c : {Case{Shoot_Status::Drawing, false, false}, Case{Shoot_Status::Aiming, false, true},
                          Case{Shoot_Status::Loosing, false, false}, Case{Shoot_Status::Idle, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        view->ShopDisableRiflt(c.state);
        view->CancelBtnContrlRifle(c.state);
        EXPECT_EQ(view->weaponDepot.Get()->interactable, c.usable);
        EXPECT_FLOAT_EQ(gun->GetAlpha(), c.usable ? 1.0f : 128.0f / 255.0f);
        EXPECT_EQ(view->goCancel()->IsActiveSelf(), c.cancel);
    }
}

// A player that cannot be made (a level without its row) starts no match on "sready".
TEST_F(MatchTest, NoPlayerNoMatch) {
    ClearLog();
    auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    proxy->create(1, 100, 100, 100, 9999, Hand::LeftHand, GameMode::Play, GameType::TargetPractice, 0);
    ShootMediator m(ShootMediator::NAME, nullptr);
    EXPECT_EQ(m.CurPlayer, nullptr);
    EXPECT_EQ(CountLog("no match starts"), 1);
    m.HandleNotification(km::Notification("sready"));
    EXPECT_EQ(m.challenge, nullptr);
}

// A time bomb's removal destroys its target and advances a cleared round, but never runs the round
// decision again once the match's end is under way.
TEST_F(MatchTest, ABombsRemovalAdvancesOnlyAClearedRoundOfARunningMatch) {
    struct Case {
        const char* name;
        bool cleared, ended;
        int roundAfter;
    };
    for (const Case c : {Case{"uncleared", false, false, 0}, Case{"cleared", true, false, 1},
                         Case{"after the end", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        Tables().GetChallengeDataByID(3)->ConstraintType = static_cast<int>(Rule::Count);
        ShootMediator* m = Load(3);
        ASSERT_NE(m, nullptr);
        TargetObject* t = Targets().GetRoundTargets(0).at(0);
        km::GameObject* go = km::GameObject::Create("Bomb");
        auto* bomb = go->AddComponent<TimeBombTarget>();
        bomb->targetObj = t;
        if (c.cleared) ClearRound(0);
        if (c.ended) m->MatchEnd();
        bomb->Destroy();
        EXPECT_TRUE(t->IsDead);
        EXPECT_FALSE(go->IsActiveSelf());
        EXPECT_EQ(m->CurPlayer->curRound, c.roundAfter);
        EXPECT_FALSE(OfferOpen());
        m->OnTargetAutoDestory();
        EXPECT_EQ(m->CurPlayer->curRound, c.roundAfter) << "the auto-destroy step keeps the same guard";
        bomb->targetObj = nullptr;
        km::GameObject::Destroy(go);
        Step();
    }
}

// The bomb's blast sound follows the player's mute setting for sound effects.
TEST_F(MatchTest, AMutedBombBlowsSilently) {
    ASSERT_NE(Load(3), nullptr);
    auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    for (const int16_t mute : {0, 2, 3, 1}) {
        SCOPED_TRACE(mute);
        proxy->MuteType(mute);
        km::GameObject* go = km::GameObject::Create("Bomb");
        auto* blast = go->AddComponent<km::AudioSource>();
        blast->SetPlayOnAwake(false);
        blast->SetClip(std::make_shared<km::AudioClip>("blast", 5.0f));
        auto* bomb = go->AddComponent<TimeBombTarget>();
        bomb->DestroyAftertime = false;
        Step();
        bomb->Crushing();
        EXPECT_EQ(blast->IsPlaying(), (mute & 2) == 0);
        km::GameObject::Destroy(go);
    }
    proxy->MuteType(0);
}

// The key pig's death in the level view drops the key with its row id at the hit collider.
TEST_F(MatchTest, AKeyPigsDeathDropsTheKeyAtTheHitCollider) {
    ShootMediator* m = Load(3);
    ASSERT_NE(m, nullptr);
    TargetObject* t = Targets().GetRoundTargets(0).at(0);
    km::GameObject* go = km::GameObject::Create("Pig");
    auto* pig = go->AddComponent<ExplodingKeyPig>();
    pig->targetObj = t;
    km::GameObject* hitObj = km::GameObject::Create("Hit");
    hitObj->GetTransform().SetPosition({1, 2, 3});
    auto* col = hitObj->AddComponent<km::BoxCollider>();
    ShootResult sr;
    sr.hitCollider = col->GetHandleAs<km::Collider>();
    EXPECT_EQ(pig->death(&sr, nullptr), 10.0f);
    EXPECT_TRUE(m->CurPlayer->dropKey);
    EXPECT_EQ(m->CurPlayer->keyTargetId, t->m_targetData.ID);
    pig->targetObj = nullptr;
}

}  // namespace
}  // namespace battletest

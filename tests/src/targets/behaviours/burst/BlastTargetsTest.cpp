// The time bomb, the clown, the blast target, the shattering prop and the blast marker.
#include <gtest/gtest.h>

#include <string>

#include <filesystem>

#include "battle/match/ShootMediator.h"
#include "battle/view/PracticeShootView.h"
#include "battle/view/ShootView.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"
#include "engine/res/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/targets/behaviours/burst/BurstFixture.h"
#include "targets/behaviours/burst/BeAttackController.h"
#include "targets/behaviours/burst/BlastingPromptCtrl.h"
#include "targets/behaviours/burst/BoomController.h"
#include "targets/behaviours/burst/ClownController.h"
#include "targets/behaviours/burst/TimeBombTarget.h"
#include "targets/behaviours/destruction.h"
#include "targets/effects/GoldExplodController.h"
#include "targets/effects/WoodBreakEffectController.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyController.h"
#include "targets/monsters/SkillBulletController.h"
#include "targets/monsters/SkillController.h"
#include "ui/effects/HpManager.h"

namespace targettest {
namespace {

// Drives targets that break, burst or blow up, plus the effects and the marker that go with them,
// and checks the motion, timing and clean-up that result. A test builds its scene by hand, links a
// behaviour to a local TargetObject, then calls its hit, death or explode method or lets frames
// run out. Where directions matter, the random draws are scripted, and the resulting velocity is
// compared with a hand-built direction times the gain from StepWithControl. Time advances in steps
// of 1/50 s, so delays are checked by counting steps on both sides of the due moment. Objects that
// may be destroyed are watched through handles taken beforehand, because a raw pointer could not
// be asked afterwards.
class BlastTargetsTest : public BurstTest {
protected:
    // A model object carrying TargetData, bound to `t` as its m_shape, turned by `yawDeg`.
    km::GameObject* Model(TargetObject& t, const char* name, float yawDeg) {
        // The yaw turns the model's forward and right axes away from the world's, so a throw along
        // the wrong object's axes gives a different velocity. Tests with several models give them
        // different yaws for the same reason.
        km::GameObject* go = Node(name);
        go->GetTransform().SetRotation(glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)));
        t.m_shape = go->AddComponent<TargetData>()->GetHandleAs<TargetData>();
        return go;
    }
    static km::AudioSource* Sound(km::GameObject* go) {
        auto* s = go->AddComponent<km::AudioSource>();
        // With play-on-awake off, a source found playing was started by the behaviour. The clip
        // lasts 5 s, or 250 steps, so it does not run out between a trigger and the check that
        // follows it.
        s->SetPlayOnAwake(false);
        s->SetClip(std::make_shared<km::AudioClip>("blast", 5.0f));
        return s;
    }
};

TEST_F(BlastTargetsTest, BombDisplayTruncatesAndTurnsRedBelowThreeSeconds) {
    km::GameObject* go = Node("Bomb");
    auto* bomb = go->AddComponent<TimeBombTarget>();
    auto* text = Node("Text", go)->AddComponent<km::Text>();
    auto* clock = Node("Clock", go)->AddComponent<km::Image>();
    bomb->TimeText = text->GetHandleAs<km::Text>();
    bomb->clock = clock->GetHandleAs<km::Image>();
    struct Case {
        float left;
        bool burning;
        const char* shown;
        bool red;
    };
    // The text is seconds and hundredths, cut and not rounded: 5.678 shows 05:67 where rounding
    // would give 05:68, and 2.999 shows 02:99 and is already red. A time below zero is shown as
    // 00:00, not with a minus sign, and stays red even when the fuse is not burning.
    for (const Case c : {Case{5.678f, true, "05:67", false}, Case{2.999f, true, "02:99", true},
                         Case{-0.4f, false, "00:00", true}}) {
        SCOPED_TRACE(c.shown);
        // Both colours go back to white for each case, so a red left by the case before cannot
        // pass for a fresh one.
        text->color = clock->color = glm::vec4(1.0f);
        bomb->AutoDestTime = c.left;
        bomb->AutoDestroy = c.burning;
        // SetText is called directly and no frame runs, so the time shown is exactly the one set
        // above.
        bomb->SetText();
        EXPECT_EQ(std::string(text->GetText()), c.shown);
        EXPECT_EQ(text->color == glm::vec4(1, 0, 0, 1), c.red);
        EXPECT_EQ(clock->color == glm::vec4(1, 0, 0, 1), c.red);
    }
}

TEST_F(BlastTargetsTest, AKilledBombBlowsOnceAlongItsParentsAxesAndLeavesItsModelBehind) {
    TargetObject parent, own;
    // The parent's model is turned by 90 degrees and the bomb's own by 0, so the velocity check
    // below can tell whose axes were used.
    km::GameObject* parentModel = Model(parent, "ParentModel", 90.0f);
    km::GameObject* model = Model(own, "Model", 0.0f);
    model->GetTransform().SetParent(&parentModel->GetTransform(), true);
    own.FatherObj = &parent;
    km::GameObject* go = Node("Bomb", model);
    km::AudioSource* blast = Sound(go);
    km::GameObject* chunk = Piece("Chunk", go);
    chunk->SetActive(false);
    auto* bomb = go->AddComponent<TimeBombTarget>();
    bomb->targetObj = &own;
    bomb->Chunks = {chunk->GetHandle()};
    // The fuse is 0.3 s, or 15 steps. The bomb is killed after the first of them, well before the
    // fuse would end by itself.
    bomb->AutoDestTime = 0.3f;
    // This step gets the fuse burning before the kill. Without it, the check after the fuse's end
    // would prove nothing about a kill that interrupts a lit fuse.
    km::FrameLoop::Step(1, 1.0 / 50.0);
    ASSERT_TRUE(bomb->AutoDestroy) << "the fuse burns";
    // The first draw weighs the forward axis and the second the right axis, while up has the fixed
    // weight 1. With 0.2 and 0.5 the chunk is pushed by 200 up, 40 forward and 100 right, in the
    // parent model's frame.
    bomb->draw = Script({0.2f, 0.5f, 0.0f, 0.0f});
    EXPECT_EQ(bomb->death(nullptr, nullptr), 15.0f);
    EXPECT_TRUE(blast->IsPlaying());
    EXPECT_TRUE(chunk->IsActiveSelf());
    EXPECT_EQ(model->GetTransform().GetParent(), nullptr) << "the model stays where it is";
    // The control piece must go through the same single step as the chunk, so this call has to be
    // the first step after death. Another step in between would spend the force before the gain is
    // measured.
    const Gain g = StepWithControl();
    const km::Transform& f = parentModel->GetTransform();
    const glm::vec3 v = Body(chunk)->GetVelocity();
    ExpectVec(v, (f.Up() + 0.2f * f.Forward() + 0.5f * f.Right()) * 200.0f * g.force, 1e-2f);
    // The sound is silenced by hand so that a second blast would show up as a source playing
    // again.
    blast->Stop();
    km::FrameLoop::Step(25, 1.0 / 50.0);  // past the fuse's end
    EXPECT_FALSE(blast->IsPlaying()) << "the fuse does not blow the bomb again";
    // An unchanged velocity is the second sign that no new force reached the chunk.
    ExpectVec(Body(chunk)->GetVelocity(), v);
    own.m_shape = {};
    parent.m_shape = {};
}

TEST_F(BlastTargetsTest, ABurntFuseBlowsTheBombAndRemovesItLater) {
    km::GameObject* go = Node("Bomb");
    auto* bomb = go->AddComponent<TimeBombTarget>();
    // The fuse of 0.1 s ends after about 5 steps and `time` adds 1 s, or 50 steps, so removal is
    // due near step 55. The checks fall at step 10, blown but still there, and at step 65, gone.
    bomb->AutoDestTime = 0.1f;
    bomb->time = 1.0f;
    km::FrameLoop::Step(10, 1.0 / 50.0);
    EXPECT_TRUE(bomb->hasBlown);
    EXPECT_FALSE(bomb->AutoDestroy);
    EXPECT_TRUE(go->IsActiveSelf());
    km::FrameLoop::Step(55, 1.0 / 50.0);
    // Removal here means switched off: the object itself can still be asked for its state.
    EXPECT_FALSE(go->IsActiveSelf()) << "removed `time` after it blew";
}

TEST_F(BlastTargetsTest, AHeldFuseDoesNotBurn) {
    km::GameObject* go = Node("Bomb");
    auto* bomb = go->AddComponent<TimeBombTarget>();
    bomb->AutoDestTime = 0.1f;
    // Called without an argument, PauseAnimation holds the fuse. It answers false although the
    // hold takes effect, so the state has to be read from IsAnimPause.
    EXPECT_FALSE(bomb->PauseAnimation());
    EXPECT_TRUE(bomb->IsAnimPause());
    // Twenty steps are 0.4 s, four times the fuse, so a fuse that still burned would have blown by
    // now.
    km::FrameLoop::Step(20, 1.0 / 50.0);
    EXPECT_FALSE(bomb->hasBlown);
    // A speed of 1 lets the fuse run again. The same 20 steps that did nothing before now bring
    // the blast.
    bomb->PauseAnimation(1.0f);
    km::FrameLoop::Step(20, 1.0 / 50.0);
    EXPECT_TRUE(bomb->hasBlown);
}

TEST_F(BlastTargetsTest, ClownOpensOnceAfterItsStartDelay) {
    struct Case {
        float delay;
        int framesClosed;
    };
    // Zero and negative delays open on the first frame. A delay of 0.5 s is 25 steps, so the clown
    // must still be counting after 24, and the two steps that follow accept an opening on step 25
    // or 26.
    for (const Case c : {Case{0.0f, 0}, Case{-1.0f, 0}, Case{0.5f, 24}}) {
        SCOPED_TRACE(c.delay);
        TargetObject t;
        t.m_targetData.CtrlAniStartDelay = c.delay;
        km::GameObject* go = Node("Clown");
        auto* clown = go->AddComponent<ClownController>();
        clown->targetObj = &t;
        km::FrameLoop::Step(c.framesClosed, 1.0 / 50.0);
        EXPECT_TRUE(clown->IsEnabled());
        km::FrameLoop::Step(1 + (c.framesClosed ? 1 : 0), 1.0 / 50.0);
        // The component switches itself off when it opens, and that is the sign the test reads.
        // Being disabled, it has no further frames in which to open again.
        EXPECT_FALSE(clown->IsEnabled()) << "it opened and stopped counting";
        // Hits and kills are still answered after the component has switched itself off, both with
        // 0.
        EXPECT_EQ(clown->hit(nullptr, nullptr, 1), 0.0f);
        EXPECT_EQ(clown->death(nullptr, nullptr), 0.0f);
        km::GameObject::Destroy(go);
    }
}

TEST_F(BlastTargetsTest, BlastTargetBurstsOnceWithItsEffectUnderTheAttachPoint) {
    TargetObject t;
    km::GameObject* model = Model(t, "Model", 45.0f);
    km::GameObject* go = Node("Boom", model);
    // The object stays inactive while its roots and handles are set. The behaviour gathers its
    // pieces when the object is switched on, so roots set later would leave `pieces` empty.
    go->SetActive(false);
    km::GameObject* outer = Node("Parts outer", go);
    // The two heights differ on purpose. After the burst the attach point stands at the shell's 2
    // and the effect below it at the outer root's 1, which together give 3, the height of the
    // shell above the target's root.
    outer->GetTransform().SetLocalPosition({0, 1, 0});
    Node("Shell", outer)->GetTransform().SetLocalPosition({0, 2, 0});
    km::GameObject* inner = Node("Parts inner", go);
    km::GameObject* piece = Piece("Piece", inner);
    inner->SetActive(false);
    km::GameObject* attach = Node("Attach", go);
    auto* boom = go->AddComponent<BoomController>();
    boom->partsOuterRoot = outer->GetHandle();
    boom->partsInnerRoot = inner->GetHandle();
    boom->effectAttach = attach->GetHandle();
    // The effect is a template built from inline JSON, so the test needs no content files. It
    // refers to no other asset, which is why the resolver can answer null.
    boom->effectPrefab = km::Template::FromJson(
        nlohmann::json::parse(
            R"({"type": "template", "root": {"name": "Blast", "components": [{"type": "ParticleSystem"}]}})"),
        "Blast", "Blast.json", [](std::string_view) -> km::AssetRef { return nullptr; });
    go->SetActive(true);
    boom->targetObj = &t;
    // Activation alone fills the list, without a frame step, and the piece is found although its
    // root is inactive.
    ASSERT_EQ(boom->pieces.size(), 1u);
    // For this burst the draws weigh up and then right, and forward has the fixed weight 1. The
    // time bomb differs: there up is the fixed axis.
    boom->draw = Script({0.6f, 0.1f});
    EXPECT_EQ(boom->death(nullptr, nullptr), 2.0f);
    EXPECT_FALSE(outer->IsActiveSelf());
    EXPECT_TRUE(inner->IsActiveSelf());
    ASSERT_EQ(attach->GetTransform().GetChildCount(), 1);
    ExpectVec(attach->GetTransform().GetLocalPosition(), {0, 2, 0});
    ExpectVec(attach->GetTransform().GetChild(0)->GetLocalPosition(), {0, 1, 0});
    const Gain g = StepWithControl();
    const km::Transform& m = model->GetTransform();
    const glm::vec3 d = m.Forward() + 0.6f * m.Up() + 0.1f * m.Right();
    const glm::vec3 v = Body(piece)->GetVelocity();
    // The push has two parts: 300 along the world's z axis, which does not turn with the model,
    // and 300 times the drawn direction, which does. The model's yaw of 45 degrees keeps the two
    // apart.
    ExpectVec(v, (glm::vec3(0, 0, 300) + d * 300.0f) * g.force, 1e-2f);
    ExpectVec(Body(piece)->GetAngularVelocity(), glm::cross(inner->GetTransform().Up(), d) * g.torque, 1e-2f);
    // A second death gives the same answer but must not push again. The extra step would turn a
    // new force into a changed velocity.
    EXPECT_EQ(boom->death(nullptr, nullptr), 2.0f);
    km::FrameLoop::Step(1, 1.0 / 50.0);
    ExpectVec(Body(piece)->GetVelocity(), v);
    EXPECT_EQ(boom->hit(nullptr, nullptr, 0), 0.0f);
    t.m_shape = {};
}

TEST_F(BlastTargetsTest, PropShattersByItselfAndIsDestroyedAfterItsFirstShatter) {
    km::GameObject* go = Node("Crate");
    km::GameObject* chunk = Piece("Chunk", go);
    chunk->SetActive(false);
    auto* prop = go->AddComponent<destruction>();
    prop->Chunks = {chunk->GetHandle()};
    const km::Handle<km::GameObject> h = go->GetHandle();
    // The timeline runs in steps of 0.02 s: 95 steps reach 1.9 s and 10 more reach 2.1 s, on
    // either side of the shatter at 2 s. Then 700 steps reach 16.1 s and the last 55 reach 17.2 s,
    // on either side of the removal at 17 s.
    km::FrameLoop::Step(95, 1.0 / 50.0);
    EXPECT_FALSE(chunk->IsActiveSelf()) << "still whole before 2 s";
    km::FrameLoop::Step(10, 1.0 / 50.0);
    EXPECT_TRUE(chunk->IsActiveSelf()) << "shattered by itself at 2 s";
    EXPECT_EQ(prop->hit(nullptr, nullptr, 0), 15.0f) << "a hit shatters again";
    km::FrameLoop::Step(50 * 14, 1.0 / 50.0);
    // The handle answers null once the object is destroyed, so it can be asked safely where `go`
    // could not.
    EXPECT_NE(h.Get(), nullptr);
    km::FrameLoop::Step(50 * 1 + 5, 1.0 / 50.0);
    EXPECT_EQ(h.Get(), nullptr) << "destroyed 15 s after its first shatter";
}

TEST_F(BlastTargetsTest, PropThrowsItsChunksAlongItsGrandparentsAxes) {
    TargetObject grand, parent, own;
    // Three different yaws, 90, 30 and 0, make sure that the grandparent's axes are the ones that
    // fit the velocity below.
    km::GameObject* g = Model(grand, "Grand", 90.0f);
    Model(parent, "Parent", 30.0f);
    Model(own, "Own", 0.0f);
    own.FatherObj = &parent;
    parent.FatherObj = &grand;
    km::GameObject* go = Node("Crate");
    km::GameObject* chunk = Piece("Chunk", go);
    Body(chunk)->SetUseGravity(false);
    auto* prop = go->AddComponent<destruction>();
    // The prop's own 2 s timer is turned off, so the shatter comes from the call to death alone.
    prop->AutoDestroy = false;
    prop->Chunks = {chunk->GetHandle()};
    prop->targetObj = &own;
    // Up gets 0.3 and right gets -0.2, with forward fixed at 1. The push is therefore 200 forward,
    // 60 up and 40 to the left of the grandparent's model.
    prop->draw = Script({0.3f, -0.2f, 0.0f, 0.0f});
    prop->death(nullptr, nullptr);
    EXPECT_TRUE(Body(chunk)->GetUseGravity());
    // The shatter has just switched gravity on. It goes off again before the step, or the fall
    // would be added to the velocity that is compared with the pure push.
    Body(chunk)->SetUseGravity(false);
    const Gain gain = StepWithControl();
    const km::Transform& f = g->GetTransform();
    ExpectVec(Body(chunk)->GetVelocity(),
              (f.Forward() + 0.3f * f.Up() - 0.2f * f.Right()) * 200.0f * gain.force, 1e-2f);
    grand.m_shape = parent.m_shape = own.m_shape = {};
}

TEST_F(BlastTargetsTest, BlastMarkerEntersLateFollowsHalfAboveAndGoesOnExplode) {
    TargetObject t;
    km::GameObject* model = Model(t, "Model", 0.0f);
    model->GetTransform().SetPosition({1, 2, 3});
    km::GameObject* marker = Node("Marker");
    km::GameObject* root = Node("Root", marker);
    // The root starts hidden while the marker object stays active, so the behaviour can run its
    // frames and decide when to show it.
    root->SetActive(false);
    auto* tip = marker->AddComponent<BlastingPromptCtrl>();
    tip->goRoot = root->GetHandle();
    tip->OnInit(&t);
    // Twenty steps are 0.4 s and thirty are 0.6 s, so the marker has to enter somewhere between
    // these two moments.
    km::FrameLoop::Step(20, 1.0 / 50.0);
    EXPECT_FALSE(tip->isEnter);
    EXPECT_FALSE(root->IsActiveSelf());
    km::FrameLoop::Step(10, 1.0 / 50.0);
    EXPECT_TRUE(tip->isEnter);
    EXPECT_TRUE(root->IsActiveSelf());
    // The model jumps to a new place, and one frame is enough for the marker to be there too, 0.5
    // above it: height 0 becomes 0.5.
    model->GetTransform().SetPosition({4, 0, 0});
    km::FrameLoop::Step(1, 1.0 / 50.0);
    ExpectVec(marker->GetTransform().GetPosition(), {4, 0.5f, 0});
    const km::Handle<km::GameObject> h = marker->GetHandle();
    // OnExplode removes the whole marker, not just its root. The handle is read after a step, once
    // the destruction has been carried out.
    tip->OnExplode();
    km::FrameLoop::Step(1, 1.0 / 50.0);
    EXPECT_EQ(h.Get(), nullptr);
    t.m_shape = {};
}

TEST_F(BlastTargetsTest, BreakablePartPlaysItsSecondSplashSoundAndShutsDownOnlyAMonster) {
    // With two sounds the second one plays as soon as the part starts, and the first stays silent.
    // With a single sound there is no second, and nothing may play.
    for (const int sounds : {1, 2}) {
        SCOPED_TRACE(sounds);
        km::GameObject* go = Node("Part");
        go->SetActive(false);
        auto* part = go->AddComponent<BeAttackController>();
        std::vector<km::AudioSource*> sources;
        for (int i = 0; i < sounds; ++i) {
            sources.push_back(Sound(Node("S", go)));
            part->splashSounds.push_back(sources.back()->GetHandleAs<km::AudioSource>());
        }
        go->SetActive(true);
        km::FrameLoop::Step(1, 1.0 / 50.0);
        EXPECT_FALSE(sources[0]->IsPlaying());
        if (sounds == 2) {
            EXPECT_TRUE(sources[1]->IsPlaying());
        }
        EXPECT_TRUE(part->useBreakEffect) << "no inner root: no pieces";
        km::GameObject::Destroy(go);
    }
    // Not a monster: nothing happens and the answer is 2.
    TargetObject t;
    km::GameObject* go = Node("Part");
    auto* ctrl = go->AddComponent<corvane::TargetController>();
    // The controller keeps its default type here. The monster test below sets CSMonster, and that
    // type is what makes death shut the target down.
    t.targetCtrl = ctrl->GetHandleAs<corvane::TargetController>();
    auto* part = go->AddComponent<BeAttackController>();
    part->targetObj = &t;
    EXPECT_EQ(part->death(nullptr, nullptr), 2.0f);
    EXPECT_EQ(part->hit(nullptr, nullptr, 0), 0.0f);
    t.targetCtrl = {};
}

TEST_F(BlastTargetsTest, BreakablePartsBurstUsesTheModelAndTheInnerRootsUp) {
    TargetObject t;
    km::GameObject* model = Model(t, "Model", 60.0f);
    km::GameObject* go = Node("Part", model);
    go->SetActive(false);
    km::GameObject* inner = Node("Parts inner", go);
    // The inner root is tilted by 40 degrees, so its up axis differs from the model's. Without the
    // tilt the spin check would pass with either of them.
    inner->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0)));
    km::GameObject* piece = Piece("Piece", inner);
    auto* part = go->AddComponent<BeAttackController>();
    part->partsInnerRoot = inner->GetHandle();
    part->targetObj = &t;
    go->SetActive(true);
    km::FrameLoop::Step(1, 1.0 / 50.0);
    ASSERT_EQ(part->pieces.size(), 1u);
    part->draw = Script({0.5f, -0.3f});
    // The strength given is used twice, as a world push of 100 along z and as the factor on the
    // drawn direction. The draws 0.5 and -0.3 weigh up and right, so the model's axes get 100
    // forward, 50 up and -30 right.
    part->OtherExplode(100.0f);
    const Gain g = StepWithControl();
    const km::Transform& m = model->GetTransform();
    const glm::vec3 d = m.Forward() + 0.5f * m.Up() - 0.3f * m.Right();
    ExpectVec(Body(piece)->GetVelocity(), (glm::vec3(0, 0, 100) + d * 100.0f) * g.force, 1e-2f);
    ExpectVec(Body(piece)->GetAngularVelocity(), glm::cross(inner->GetTransform().Up(), d) * g.torque, 1e-2f);
    t.m_shape = {};
}

TEST_F(BlastTargetsTest, BreakablePartShutsAMonsterDownAndThrowsTheGoldBurstAtItself) {
    // The gold burst is loaded from the real content folder, so the root must be set before the
    // part dies.
    km::Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) / "content" / "resources");
    TargetObject t;
    km::GameObject* go = Node("Monster");
    go->GetTransform().SetPosition({3, 4, 5});
    auto* ctrl = go->AddComponent<corvane::TargetController>();
    ctrl->TcType = corvane::TargetController::ObstacleType::CSMonster;
    t.targetCtrl = ctrl->GetHandleAs<corvane::TargetController>();
    km::GameObject* bar = Node("Bar", go);
    t.hpManger = bar->AddComponent<corvane::UI::HpManager>()->GetHandleAs<corvane::UI::HpManager>();
    auto* walker = go->AddComponent<EnemyController>();
    auto* agent = go->AddComponent<km::NavMeshAgent>();
    walker->navMeshAgent = agent->GetHandleAs<km::NavMeshAgent>();
    // Both flags start true, as does the skill check below, so finding them false afterwards
    // proves that death cleared them.
    walker->isPathFinding = walker->isAttackPathfinding = true;
    t.EnemyCtrl = walker->GetHandleAs<EnemyController>();
    auto* skills = go->AddComponent<SkillController>();
    km::GameObject* skillFx = Node("SkillFx");
    skills->mEffects.push_back(skillFx->GetHandle());
    skills->mUpdateCheck = true;
    t.SkillCtrl = skills->GetHandleAs<SkillController>();
    km::GameObject* marker = Node("Marker");
    t.blastTipCtrl = marker->AddComponent<BlastingPromptCtrl>()->GetHandleAs<BlastingPromptCtrl>();
    auto* part = go->AddComponent<BeAttackController>();
    part->targetObj = &t;
    // These two objects are destroyed by the kill, so their handles are taken while they still
    // exist.
    const km::Handle<km::GameObject> fxHandle = skillFx->GetHandle(), markerHandle = marker->GetHandle();

    // The answer 2 is the same as for a target that is no monster; the difference lies in what is
    // shut down, checked below.
    EXPECT_EQ(part->death(nullptr, nullptr), 2.0f);
    EXPECT_TRUE(t.hpManger->isDie);
    EXPECT_FALSE(bar->IsActiveSelf());
    EXPECT_TRUE(agent->isStopped);
    EXPECT_FALSE(walker->isPathFinding);
    EXPECT_FALSE(walker->isAttackPathfinding);
    EXPECT_FALSE(skills->mUpdateCheck);
    // The effect is an instance of a prefab and carries the "(Clone)" suffix, which is how the
    // scene search finds it.
    km::GameObject* gold = km::GameObject::Find("GoldExplodEffect(Clone)");
    ASSERT_NE(gold, nullptr);
    ExpectVec(gold->GetTransform().GetPosition(), {3, 4, 5});
    // The frame carries out the destructions and lets the gold effect place its plane. Checks that
    // depend on either come after it.
    km::FrameLoop::Step(1, 1.0 / 50.0);
    EXPECT_EQ(fxHandle.Get(), nullptr);
    EXPECT_EQ(markerHandle.Get(), nullptr);
    km::GameObject* plane = Child(gold, "GoldPlane");
    ASSERT_NE(plane, nullptr);
    // The effect hangs at the monster's height of 4, yet its plane is moved to world height 0.
    EXPECT_FLOAT_EQ(plane->GetTransform().GetPosition().y, 0.0f) << "the gold plane lies on the ground";
    t.targetCtrl = {};
    t.hpManger = {};
    t.EnemyCtrl = {};
    t.SkillCtrl = {};
}

TEST_F(BlastTargetsTest, BreakablePartExplodesIntoItsPiecesOrIntoWoodSplintersAtTheModelCentre) {
    km::Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) / "content" / "resources");
    // Both ways of breaking are run. With a piece the inner root is shown and the piece set loose;
    // without one, the wooden effect takes its place and the empty inner root stays hidden.
    for (const bool withPieces : {true, false}) {
        SCOPED_TRACE(withPieces);
        TargetObject t;
        km::GameObject* model = Model(t, "Model", 30.0f);
        km::GameObject* centre = Node("modelCenter", model);
        // The centre lies 1.5 above the model while the part sits at the model's origin, so the
        // position check shows which of them the splinters use.
        centre->GetTransform().SetLocalPosition({0, 1.5f, 0});
        t.ModelCenter = centre->GetHandle();
        km::GameObject* go = Node("Part", model);
        go->SetActive(false);
        km::GameObject* outer = Node("Parts outer", go);
        km::GameObject* inner = Node("Parts inner", go);
        km::GameObject* piece = withPieces ? Piece("Piece", inner) : nullptr;
        inner->SetActive(false);
        auto* part = go->AddComponent<BeAttackController>();
        part->partsOuterRoot = outer->GetHandle();
        part->partsInnerRoot = inner->GetHandle();
        // A lone splash sound stays silent at the start, as an earlier test shows, so hearing it
        // later is the work of Explode.
        km::AudioSource* splash = Sound(Node("Splash", go));
        part->splashSounds = {splash->GetHandleAs<km::AudioSource>()};
        part->woodScale = 2.0f;
        part->targetObj = &t;
        go->SetActive(true);
        km::FrameLoop::Step(1, 1.0 / 50.0);
        part->draw = Script({0.0f, 0.5f, 0.0f});
        part->Explode();
        EXPECT_TRUE(splash->IsPlaying());
        EXPECT_FALSE(outer->IsActiveSelf());
        km::GameObject* wood = km::GameObject::Find("WoodBreakEffect(Clone)");
        EXPECT_EQ(inner->IsActiveSelf(), withPieces);
        EXPECT_EQ(wood != nullptr, !withPieces);
        if (withPieces) {
            EXPECT_FALSE(Body(piece)->IsKinematic());
        } else {
            ASSERT_NE(wood, nullptr);
            ExpectVec(wood->GetTransform().GetPosition(), centre->GetTransform().GetPosition());
            ExpectVec(wood->GetTransform().GetLocalScale(), glm::vec3(2.0f));
            km::GameObject::Destroy(wood);
        }
        km::GameObject::Destroy(model);
        // The part points at this round's `t`. Destroying the model and running a frame before `t`
        // leaves scope keeps the part from outliving its record.
        km::FrameLoop::Step(1, 1.0 / 50.0);
        t.m_shape = {};
    }
}

TEST_F(BlastTargetsTest, BreakablePartsUncalledOperations) {
    km::Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) / "content" / "resources");
    TargetObject t;
    km::GameObject* go = Node("Part");
    auto* part = go->AddComponent<BeAttackController>();
    EXPECT_EQ(part->DisplayUnTarget("crate_break", {1, 2, 3}), nullptr) << "no target";
    part->targetObj = &t;
    EXPECT_EQ(part->DisplayUnTarget("", {1, 2, 3}), nullptr);
    km::GameObject* made = part->DisplayUnTarget("crate_break", {1, 2, 3});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "crate_break(Clone)");
    ExpectVec(made->GetTransform().GetPosition(), {1, 2, 3});
    // A name without a prefab gives null and leaves one log entry with the full path, which shows
    // that names are looked up under Prefabs/Targets.
    EXPECT_EQ(part->DisplayUnTarget("no_such_target", {0, 0, 0}), nullptr);
    EXPECT_EQ(CountLog("Prefabs/Targets/no_such_target"), 1);
    EXPECT_FALSE(part->CheckBoomInHand(nullptr, 7, true));
    part->DisplayTarget(7);  // no path walker: no drop bomb, no failure

    // The canvas only of the practice view.
    auto match = std::make_shared<ShootMediator>();
    auto mgr = TargetManager::Instance(match.get());
    t.mTargetMgr = mgr.get();
    EXPECT_EQ(part->GetUICanvas(), nullptr) << "no view";
    // This view does have a canvas, yet the answer is null: the kind of view decides, not whether
    // a canvas can be found.
    km::GameObject* levelView = Node("LevelView");
    levelView->AddComponent<km::Canvas>();
    match->baseView = levelView->AddComponent<ShootView>()->GetHandleAs<BaseShootView>();
    EXPECT_EQ(part->GetUICanvas(), nullptr);
    km::GameObject* practice = Node("PracticeView");
    // In the practice view the canvas sits on a child, so the search has to go below the view's
    // own object.
    auto* canvas = Node("Canvas", practice)->AddComponent<km::Canvas>();
    match->baseView = practice->AddComponent<PracticeShootView>()->GetHandleAs<BaseShootView>();
    EXPECT_EQ(part->GetUICanvas(), canvas);

    // A monster bullet of this target in the round is its shield only when it is a defence
    // bullet, and no bullet is: nothing dies.
    km::GameObject* ownModel = Node("Own");
    t.m_objShape = ownModel->GetHandle();
    TargetObject bullet;
    km::GameObject* b = Node("Bullet");
    bullet.m_objShape = b->GetHandle();
    auto* bulletCtrl = b->AddComponent<corvane::TargetController>();
    bulletCtrl->TcType = corvane::TargetController::ObstacleType::CSMonsterBullet;
    bullet.targetCtrl = bulletCtrl->GetHandleAs<corvane::TargetController>();
    bullet.aniPlayer = b->AddComponent<SkillBulletController>()->GetHandleAs<AnimationPlayer>();
    bullet.FatherObj = &t;
    // The bullet starts with full life, so any damage would show as a count below 3.
    bullet.m_life = bullet.MaxLife = 3;
    bullet.mTargetMgr = mgr.get();
    // The list holds a plain pointer to a local record, so it is cleared again before `bullet`
    // goes out of scope.
    mgr->roundTargets[0].push_back(&bullet);
    part->DestroyChildShield(0);
    EXPECT_FALSE(bullet.IsDead);
    EXPECT_EQ(bullet.Life(), 3);
    mgr->roundTargets[0].clear();
    bullet.targetCtrl = {};
    bullet.aniPlayer = {};
    // `t` is declared before `mgr` and so is destroyed after it. The link is cut here, before it
    // can point at a manager that is gone.
    t.mTargetMgr = nullptr;
    bullet.mTargetMgr = nullptr;
}

TEST_F(BlastTargetsTest, BreakablePartsDeathEffectPlaysAfterItsDelayAndGoesAfterItsLongestSystem) {
    km::GameObject* go = Node("Part");
    auto* part = go->AddComponent<BeAttackController>();
    part->PlayDeathEffect(0.5f);  // no effect: nothing
    km::GameObject* fx = Node("DeathFx");
    // The effect is inactive until play-on-awake is off for both systems, so that neither can
    // start before the delayed call starts it.
    fx->SetActive(false);
    auto* shortOne = Node("Short", fx)->AddComponent<km::ParticleSystem>();
    shortOne->main.duration = 0.5f;
    shortOne->main.playOnAwake = false;
    auto* longOne = Node("Long", fx)->AddComponent<km::ParticleSystem>();
    longOne->main.duration = 1.0f;
    longOne->main.playOnAwake = false;
    fx->SetActive(true);
    part->deathFx = fx->GetHandle();
    part->PlayDeathEffect(0.5f);
    // The delay of 0.5 s is 25 steps, checked at 20 and at 30. Removal is due after the delay plus
    // the longest duration, 0.5 + 1.0 = 1.5 s or step 75, checked at 70 and at 80. Counting by the
    // short system would have removed the effect at step 50.
    km::FrameLoop::Step(20, 1.0 / 50.0);
    EXPECT_FALSE(longOne->IsPlaying());
    km::FrameLoop::Step(10, 1.0 / 50.0);
    EXPECT_TRUE(longOne->IsPlaying());
    EXPECT_TRUE(shortOne->IsPlaying());
    const km::Handle<km::GameObject> h = fx->GetHandle();
    km::FrameLoop::Step(40, 1.0 / 50.0);
    EXPECT_NE(h.Get(), nullptr) << "still there before its longest system ends";
    km::FrameLoop::Step(10, 1.0 / 50.0);
    EXPECT_EQ(h.Get(), nullptr);
}

TEST_F(BlastTargetsTest, GoldPlaneSitsAtHeightZeroAndAMissingWoodEffectBurstsNothing) {
    km::GameObject* fx = Node("Gold");
    fx->SetActive(false);
    km::GameObject* plane = Node("Plane", fx);
    // The position has three non-zero parts, so the check shows that the height alone is set to 0
    // while x and z are kept.
    plane->GetTransform().SetPosition({2, 7, -3});
    fx->AddComponent<GoldExplodController>()->goldCollison = plane->GetHandle();
    fx->SetActive(true);
    km::FrameLoop::Step(1, 1.0 / 50.0);
    ExpectVec(plane->GetTransform().GetPosition(), {2, 0, -3});

    // The prefab cannot be loaded here. The call must survive that, leaving one log entry and no
    // instance in the scene.
    WoodBreakEffectController::WoodBreakEffect(300.0f, {1, 1, 1}, 2.0f);
    EXPECT_EQ(CountLog("Prefabs/Effect/WoodBreakEffect"), 1);
    EXPECT_EQ(km::GameObject::Find("WoodBreakEffect(Clone)"), nullptr);
}

TEST_F(BlastTargetsTest, WoodEffectThrowsItsChildrenAlongItsOwnAxesAndGoesAfterTwoSeconds) {
    km::GameObject* fx = Node("Wood");
    fx->SetActive(false);
    fx->GetTransform().SetRotation(glm::angleAxis(glm::radians(-70.0f), glm::vec3(0, 1, 0)));
    km::GameObject* piece = Piece("Splinter", fx);
    auto* wood = fx->AddComponent<WoodBreakEffectController>();
    fx->SetActive(true);
    // The draws weigh the effect's own up by 0.7 and right by 0.9. No target is involved: the yaw
    // of -70 degrees on the effect itself is what the expected direction is built from.
    wood->draw = Script({0.7f, 0.9f});
    wood->Explode(80.0f);
    const Gain g = StepWithControl();
    const km::Transform& t = fx->GetTransform();
    const glm::vec3 d = t.Forward() + 0.7f * t.Up() + 0.9f * t.Right();
    // As in the parts burst, the strength of 80 counts once along the world's z axis and once
    // along the drawn direction.
    ExpectVec(Body(piece)->GetVelocity(), (glm::vec3(0, 0, 80) + d * 80.0f) * g.force, 1e-2f);
    ExpectVec(Body(piece)->GetAngularVelocity(), glm::cross(t.Up(), d) * g.torque, 1e-2f);
    const km::Handle<km::GameObject> h = fx->GetHandle();
    // With the control step before it this makes 106 steps, or 2.12 s, just past the effect's life
    // of 2 s.
    km::FrameLoop::Step(105, 1.0 / 50.0);
    EXPECT_EQ(h.Get(), nullptr);
}

}  // namespace
}  // namespace targettest

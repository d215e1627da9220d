// The level editor, driven step by step on an instance that has not started (starting removes
// it): the depth factor, the camera and target saves through a recording writer, their checks,
// the formation import, the new round, the panel and the camera keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/render/DebugLines.h"
#include "src/targets/SpawnFixture.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetData.h"
#include "tools/CameraMoveController.h"
#include "tools/LevelEditor/LevelEditorWriter.h"

namespace {

using Recorder = RecordingLevelEditorWriter;

// Reduces the recorded calls to their names, so one comparison checks which calls were made, their
// order and that there were no others.
std::vector<std::string> Names(const Recorder& w) {
    std::vector<std::string> out;
    for (const auto& c : w.calls)
        out.push_back(c.name);
    return out;
}

// Holds one level, two target rows, a recording writer and an editor whose methods the tests call
// directly. A test adds its own table rows first, calls Publish(), and then must not step the
// frame loop while it still needs `ctrl`, because the first frame starts the editor and so removes
// it.
class LevelEditorTest : public targettest::SpawnTest {
protected:
    void SetUp() override {
        SpawnTest::SetUp();
        // This has to come before the editor is created below, since a later step would start and
        // remove it.
        km::FrameLoop::Step(1, 0.1);  // the frame time the key steps read
        auto& level = Tables().Level.emplace_back();
        level.ID = 12;
        // '|' separates rounds and '&' the targets within one: round 0 holds 301 and 302, round 1
        // holds 303, round 2 holds 304.
        level.roundTargetIds = "301&302|303|304";
        Tables().TargetData.push_back(RowOf(301, "ringed"));
        Tables().TargetData.push_back(RowOf(302, "ringed"));
        auto& g = Tables().TargetGroup.emplace_back();
        // An entry of level 12 whose ID lies outside the level's own block, which begins at 12 *
        // 10000. It makes 301 a known member of the group without affecting how new entries are
        // numbered.
        g.ID = 44;
        g.GroupID = 12;
        g.TargetID = 301;
        writer = std::make_shared<Recorder>();
        LevelEditorWriter::Register(writer);
        cam = km::GameObject::Create("Camera");
        group = km::GameObject::Create("TargetGroup");
        ctrl = cam->AddComponent<CameraMoveController>();
        ctrl->mLevelID = 12;
        ctrl->mTargetGroup = group->GetHandle();
    }
    // A placed target under the group: an object named after its template with a TargetData.
    TargetData* Place(const std::string& name, int id, glm::vec3 local = {0, 0, 0},
                      km::GameObject* parent = nullptr) {
        // The suffix imitates an instantiated template; a save has to strip it to get the resource
        // name, "zones(Clone)" becoming "zones".
        km::GameObject* go = km::GameObject::Create(name + "(Clone)");
        go->GetTransform().SetParent(&(parent ? parent : group)->GetTransform(), false);
        go->GetTransform().SetLocalPosition(local);
        TargetData* td = go->AddComponent<TargetData>();
        td->targetDataID = id;
        return td;
    }
    // Finds the first recorded call of that name, or null. The pointer refers into the writer's
    // own list, so it must not be used after `calls` is cleared.
    const Recorder::Call* CallOf(const std::string& name) const {
        for (const auto& c : writer->calls)
            if (c.name == name) return &c;
        return nullptr;
    }

    std::shared_ptr<Recorder> writer;
    km::GameObject* cam = nullptr;
    km::GameObject* group = nullptr;
    CameraMoveController* ctrl = nullptr;
};

TEST_F(LevelEditorTest, TheDepthFactorTakesTheTangentInRadians) {
    // The factor is tan(25°) / tan(fov / 2): 50 gives 1, and 40 gives 0.4663 / 0.3640 = 1.2812.
    // With degrees passed straight to the tangent the third value would be far off. A fov of 0 has
    // no such ratio and yields 1.
    for (auto [fov, aspect] : {std::pair{0.0f, 1.0f}, {50.0f, 1.0f}, {40.0f, 1.2812f}})
        EXPECT_NEAR(CameraMoveController::GetAspectFromFov(fov), aspect, 1e-4f) << fov;
}

TEST_F(LevelEditorTest, StartingRemovesTheEditor) {
    km::FrameLoop::Step(1, 0.1);
    EXPECT_EQ(cam->GetComponent<CameraMoveController>(), nullptr);
}

TEST_F(LevelEditorTest, SavingTheCameraWritesItsPoseFovAndAFallbackShadowHeight) {
    Publish();
    cam->GetTransform().SetPosition({1, 2, 3});
    cam->GetTransform().SetLocalRotation(km::math::Euler(10, 20, 0));
    struct Case {
        std::string shadow;
        float plane;
    };
    // The first text is a label, not a number, and is saved as height 0 without failing the save;
    // "2.5" is taken as it stands.
    for (const Case& c : {Case{"影子高度", 0.0f}, Case{"2.5", 2.5f}}) {
        SCOPED_TRACE(c.shadow);
        // Without this the second case would see two calls and the comparison with a single name
        // would fail.
        writer->calls.clear();
        ctrl->mFov = "45";
        ctrl->mShadowHeigh = c.shadow;
        ctrl->PressBtn_SaveCameraData();
        EXPECT_EQ(ctrl->mSaveResult, "保存相机数据OK");
        ASSERT_EQ(Names(*writer), std::vector<std::string>{"ModifyLevelData"});
        const corvane::LevelDefine& row = writer->calls[0].level;
        EXPECT_EQ(glm::vec3(row.posX, row.posY, row.posZ), glm::vec3(1, 2, 3));
        // The angles pass through a quaternion and back, hence the tolerance; the position is
        // compared exactly.
        EXPECT_NEAR(row.rotX, 10.0f, 1e-3f);
        EXPECT_NEAR(row.rotY, 20.0f, 1e-3f);
        EXPECT_EQ(row.fov, 45);
        EXPECT_EQ(row.shadowPlane, c.plane);
    }
}

TEST_F(LevelEditorTest, ASaveThatFailsACheckWritesNothing) {
    Publish();
    Place("ringed", 301);
    struct Case {
        const char* name;
        // Texts as typed into the panel. "1000l" ends in a letter L and "5O" in a letter O, so a
        // parser that stops at the first bad character would accept them as 1000 and 5; the whole
        // text has to be a number.
        std::string targetId, round, fov;
        bool noWriter;
        bool camera;  // the camera save, else the targets save
        // A failed check leaves its own message. Without a writer the checks pass, so the status
        // stays at the in-progress text and the log gets one error.
        std::string status;
        int logs;
    } cases[] = {
        {"id 10000", "10000", "0", "50", false, false, "靶子id不能《= 10000", 0},
        {"round -1", "10001", "-1", "50", false, false, "波次不能小于0", 0},
        {"unreadable id", "1000l", "0", "50", false, false, "mTargetId不是整数", 0},
        {"unreadable round", "10001", "one", "50", false, false, "mRound不是整数", 0},
        {"unreadable fov", "", "0", "5O", false, true, "mFov不是整数", 0},
        {"no writer, targets", "10001", "0", "50", true, false, "保存中......", 1},
        {"no writer, camera", "", "0", "50", true, true, "保存中......", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        LevelEditorWriter::Register(c.noWriter ? nullptr : writer);
        ctrl->mTargetId = c.targetId;
        ctrl->mRound = c.round;
        ctrl->mFov = c.fov;
        c.camera ? ctrl->PressBtn_SaveCameraData() : ctrl->PressBtn_SaveTargetData();
        EXPECT_EQ(ctrl->mSaveResult, c.status);
        EXPECT_TRUE(writer->calls.empty());
        EXPECT_EQ(CountLog("", km::LogLevel::Error), c.logs);
    }
    // The last case left no writer registered. With it back, 10001 and round 0, the lowest values
    // the checks let through, save the same placed target, so the refusals above came from the
    // inputs.
    LevelEditorWriter::Register(writer);
    ctrl->mTargetId = "10001";
    ctrl->mRound = "0";
    ctrl->PressBtn_SaveTargetData();
    EXPECT_EQ(ctrl->mSaveResult, "保存靶子数据OK");
}

TEST_F(LevelEditorTest, SavingTargetsOfARoundUpdatesKnownRowsAndNumbersNewOnes) {
    auto& block = Tables().TargetGroup.emplace_back();  // the highest entry in level 12's block
    block.ID = 120007;
    block.GroupID = 12;
    block.TargetID = 302;
    Publish();
    // Depth alone is divided by this: z 8 becomes 4 and z 4 becomes 2 in the rows below, while x
    // and y stay as placed.
    ctrl->fovAspect = 2.0f;
    TargetData* known = Place("ringed", 301, {1, 2, 8});
    known->openRigiBody = {302};
    // An id of 0 marks a target without a row. Such targets are numbered upwards from mTargetId in
    // child order, so this one gets 10001 and the next 10002.
    TargetData* fresh = Place("zones", 0, {3, 0, 4});
    TargetData* second = Place("zones", 0);
    Place("cmsdistancesign@12", 0);  // a sign: never saved
    TargetData* nested = Place("zones", 0, {}, known->GetGameObject());
    // Inactive and with a row of its own: its body list still reaches the round call, but it is
    // absent from the target rows, which is why three rows are expected and not four.
    TargetData* hidden = Place("ringed", 302);
    hidden->moveRigiBody = {301};
    hidden->GetGameObject()->SetActive(false);
    ctrl->mTargetId = "10001";
    ctrl->mRound = "3";
    ctrl->PressBtn_SaveTargetData();
    EXPECT_EQ(ctrl->mSaveResult, "保存靶子数据OK");
    ASSERT_EQ(Names(*writer), (std::vector<std::string>{"SavePhysicPlayData2Excel", "SaveLevelRound2Excel",
                                                        "ModifyTargetData2Excel"}));
    // The last digits are the level, 12, followed by the round, 3.
    EXPECT_EQ(writer->calls[0].physicPlayId, 100123);
    EXPECT_EQ(writer->calls[0].rigiBodyTexts.size(), 3u);
    const auto& round = writer->calls[1];
    EXPECT_EQ(round.levelId, 12);
    EXPECT_EQ(round.round, 3);
    // The key is the id of the target that holds the list, the value the ids in that list.
    EXPECT_EQ(round.openRigiBody, (LevelEditorWriter::RigiBodyMap{{301, {302}}}));
    EXPECT_EQ(round.moveRigiBody, (LevelEditorWriter::RigiBodyMap{{302, {301}}})) << "inactive ones count";
    const auto& rows = writer->calls[2].targets;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].ID, 301);
    EXPECT_EQ(rows[0].TargetPos, (std::vector<float>{1, 2, 4})) << "depth divided by fovAspect";
    EXPECT_EQ(rows[1].ID, 10001);
    EXPECT_EQ(rows[1].ResourceName, "zones");
    EXPECT_EQ(rows[1].TargetPos, (std::vector<float>{3, 0, 2}));
    EXPECT_EQ(rows[1].Life, 1);
    EXPECT_EQ(rows[2].ID, 10002);
    // The new ids are also written back to the placed objects, not just to the saved rows.
    EXPECT_EQ(fresh->targetDataID, 10001);
    EXPECT_EQ(second->targetDataID, 10002);
    EXPECT_EQ(nested->targetDataID, 0) << "only direct children";
    std::vector<std::pair<int, int>> groups;
    for (const auto& g : writer->calls[2].groups)
        groups.emplace_back(g.ID, g.TargetID);
    EXPECT_EQ(groups, (std::vector<std::pair<int, int>>{{120008, 10001}, {120009, 10002}}))
        << "301 is in the table already; new entries follow the block's highest";
}

TEST_F(LevelEditorTest, TheFirstGroupEntryOfALevelWithoutOneInItsBlockIsBlockPlusOne) {
    Publish();
    Place("zones", 0);
    ctrl->mTargetId = "10001";
    // An empty round is allowed for a save, unlike for the formation import, and skips both round
    // calls.
    ctrl->mRound = "";
    ctrl->PressBtn_SaveTargetData();
    ASSERT_EQ(Names(*writer), std::vector<std::string>{"ModifyTargetData2Excel"})
        << "no round, no round calls";
    ASSERT_EQ(writer->calls[0].groups.size(), 1u);
    // 12 * 10000 + 1. The level's existing entry, 44, is outside the block and is not counted on
    // from; otherwise this would be 45.
    EXPECT_EQ(writer->calls[0].groups[0].ID, 120001);
}

TEST_F(LevelEditorTest, TargetsThatCannotBeSavedLogWhyAndAreLeftOut) {
    Publish();
    struct Case {
        const char* name;
        std::string templateName;
        int id;
        // Given in the first case so that the missing template is the one thing wrong there; left
        // empty in the last, where a new target then has no number to start from.
        std::string firstId;
        std::string line;
    } cases[] = {
        {"no template", "nothere", 0, "10001", "这个靶子没有放到Resource/Prefabs/Targets中"},
        {"no row", "ringed", 999, "", "targetData表中不存在这个靶子，无法修改 id：999"},
        {"no id, no first id", "zones", 0, "", "要写一个靶子的id段"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        writer->calls.clear();
        TargetData* td = Place(c.templateName, c.id);
        ctrl->mTargetId = c.firstId;
        ctrl->mRound = "";
        ctrl->PressBtn_SaveTargetData();
        EXPECT_EQ(CountLog(c.line, km::LogLevel::Error), 1);
        // One bad target does not stop the save: the writer is still called once, with an empty
        // list of targets.
        ASSERT_EQ(writer->calls.size(), 1u);
        EXPECT_TRUE(writer->calls[0].targets.empty());
        // Removed at once, because a deferred destroy needs a frame and a frame would remove the
        // editor. Left in place, the target would log its error again in the next case.
        km::GameObject::DestroyImmediate(td->GetGameObject());
    }
}

TEST_F(LevelEditorTest, ImportingAFormationLoadsItsTargetsAndLendsTheirDetailsToTheNextSave) {
    auto& shape = Tables().PhysicPlayShape.emplace_back();
    shape.ID = 7;
    shape.targetIDs = {301, 555, 302};  // 555 has no row
    // Set on the row of 301. Row 302 has the same resource name, so a lookup by name finds two
    // candidates and must take the first.
    Tables().TargetData[0].CtrlAniFileName = "wobble";
    Tables().TargetData[0].Material = 4;
    Publish();
    TargetManager mgr;
    ctrl->mTargetMgr = &mgr;
    struct Case {
        std::string round, shape, status;
    } refused[] = {
        {"", "7", "必须输入一个波次"},
        {"-1", "7", "波次不能小于0"},
        {"1", "", "阵型的id格式不对，无法导入"},
        {"1", "seven", "physicPlayShapStr不是整数"},
    };
    // The round is checked before the formation: the first two cases have a valid formation and
    // fail on the round, the last two the other way about. None of them may leave an object under
    // the group.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.status);
        ctrl->mRound = c.round;
        ctrl->physicPlayShapStr = c.shape;
        ctrl->PressBtn_LoadPhysicPlayData();
        EXPECT_EQ(ctrl->mSaveResult, c.status);
        EXPECT_EQ(group->GetTransform().GetChildCount(), 0);
    }
    ClearLog();
    ctrl->mRound = "1";
    ctrl->physicPlayShapStr = "8";  // no such row
    ctrl->PressBtn_LoadPhysicPlayData();
    EXPECT_EQ(CountLog("no PhysicPlayShape row 8", km::LogLevel::Error), 1);
    // The field is cleared after a failed lookup as well as after a successful import.
    EXPECT_EQ(ctrl->physicPlayShapStr, "");
    ctrl->physicPlayShapStr = "7";
    ctrl->PressBtn_LoadPhysicPlayData();
    EXPECT_EQ(ctrl->mSaveResult, "加载靶子数据ok");
    EXPECT_EQ(ctrl->physicPlayShapStr, "");
    // Three ids are listed but 555 has no row, so it is skipped and two remain.
    ASSERT_EQ(ctrl->mTempPhysicPlayTargets.size(), 2u);
    ASSERT_EQ(mgr.roundTargets[1].size(), 2u);
    for (TargetObject* t : mgr.roundTargets[1]) {
        ASSERT_NE(t->m_shape.Get(), nullptr);
        // Imported targets lose their table id, so the next save writes them as new rows from
        // 20001 on and leaves 301 and 302 alone.
        EXPECT_EQ(t->m_shape->targetDataID, 0);
        EXPECT_EQ(t->m_objShape->GetTransform().GetParent(), &group->GetTransform());
    }
    ctrl->mTargetId = "20001";
    ctrl->PressBtn_SaveTargetData();
    // Looked up by name, since a save with a round makes other calls before this one.
    const Recorder::Call* saved = CallOf("ModifyTargetData2Excel");
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->targets.size(), 2u);
    EXPECT_EQ(saved->targets[0].ID, 20001);
    EXPECT_EQ(saved->targets[0].CtrlAniFileName, "wobble") << "from the first imported row of that name";
    EXPECT_EQ(saved->targets[0].Material, 4);
    // The borrowed details serve one save and are then dropped.
    EXPECT_TRUE(ctrl->mTempPhysicPlayTargets.empty());
}

TEST_F(LevelEditorTest, ANewRoundHidesTheTargetsAndCountsUp) {
    Publish();
    TargetData* t = Place("ringed", 301);
    Place("cmsdistancesign@12", 0);
    // A leftover from an import; starting a round has to discard it, or its details could reach
    // targets of the new round.
    ctrl->mTempPhysicPlayTargets.push_back(RowOf(1, "x"));
    // An empty round counts as 0, so the first press gives 1.
    for (auto [before, after] : {std::pair{"", "1"}, {"1", "2"}}) {
        ctrl->mRound = before;
        ctrl->PressBtn_NewRoundStart();
        EXPECT_EQ(ctrl->mRound, after);
    }
    EXPECT_FALSE(t->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(group->GetTransform().GetChild(1)->GetGameObject()->IsActiveSelf()) << "signs stay";
    EXPECT_TRUE(ctrl->mTempPhysicPlayTargets.empty());
}

TEST_F(LevelEditorTest, EscapeTogglesThePanelAndBringsTheRoundUpToDate) {
    Publish();
    Place("ringed", 301);
    Place("ringed", 304)->GetTransform();  // round 2 of the level's text
    // Opening the panel should replace this: 301 belongs to round 0 and 304 to round 2, so the
    // field becomes 2.
    ctrl->mRound = "0";
    // Begins a new input frame by hand and leaves the frame loop alone, as a step would remove the
    // editor.
    auto key = [](int k, bool down) {
        km::InputFrame f;
        f.keys.push_back({k, down});
        km::Input::BeginFrame(f);
    };
    key(km::KeyCode::Escape, true);
    ctrl->Update();
    EXPECT_FALSE(ctrl->mShowGui) << "on release";
    key(km::KeyCode::Escape, false);
    ctrl->Update();
    EXPECT_TRUE(ctrl->mShowGui);
    EXPECT_EQ(ctrl->mRound, "2");
    km::Gui::RunPass();
    for (const char* button : {"刷新靶子", "保存相机数据", "保存靶子数据", "新波次", "导入模板"})
        EXPECT_TRUE(km::Gui::DrawnButton(button)) << button;
    // The press is queued first and handled by the pass that follows, so the round is read after
    // that pass.
    km::Gui::Press("新波次");
    km::Gui::RunPass();
    EXPECT_EQ(ctrl->mRound, "3");
    // No Update runs between press and release; the release alone is enough to toggle.
    key(km::KeyCode::Escape, true);
    key(km::KeyCode::Escape, false);
    ctrl->Update();
    EXPECT_FALSE(ctrl->mShowGui);
    km::Gui::RunPass();
    EXPECT_FALSE(km::Gui::DrawnButton("新波次"));
}

TEST_F(LevelEditorTest, KeysMoveOrTurnOncePerFrameAndTheGroundSetsTheHeight) {
    km::GameObject* ground = km::GameObject::Create("ground");
    ground->SetLayer(km::Layers::NameToLayer("Ground"));
    // The box is 1 high and centred on -3, so its top is at -2.5, the height expected below.
    ground->GetTransform().SetPosition({0, -3, 0});
    ground->AddComponent<km::BoxCollider>()->SetSize({1000, 1, 1000});
    km::FrameLoop::Step(1, 0.1);  // the collider joins the world; the editor is gone from `cam`
    ctrl = km::GameObject::Create("Camera2")->AddComponent<CameraMoveController>();
    km::Transform& t = ctrl->GetTransform();
    // Presses the keys in a new input frame and hands back the matching release frame. The caller
    // feeds that in before the next keys; otherwise W would still be down and would win over the
    // arrow again.
    auto hold = [](std::initializer_list<int> keys) {
        km::InputFrame f;
        for (int k : keys)
            f.keys.push_back({k, true});
        km::Input::BeginFrame(f);
        km::InputFrame up;
        for (int k : keys)
            up.keys.push_back({k, false});
        return up;
    };
    km::InputFrame release = hold({'w', km::KeyCode::UpArrow});
    ctrl->Update();
    EXPECT_NEAR(t.GetPosition().z, 2.0f, 1e-4f) << "W wins: 20 a second for 0.1 s";
    EXPECT_NEAR(t.GetPosition().y, -2.5f, 1e-3f) << "on the ground's top";
    EXPECT_NEAR(km::math::EulerAngles(t.GetLocalRotation()).x, 0.0f, 1e-3f) << "no turn in the same frame";
    ASSERT_FALSE(km::DebugLines::Lines().empty());
    EXPECT_EQ(km::DebugLines::Lines().back().color, km::DebugLines::kRed);
    km::Input::BeginFrame(release);
    hold({km::KeyCode::RightArrow});
    ctrl->Update();
    // 2 degrees in a frame of 0.1 s, a rate of 20 a second. The position check after it shows that
    // a turning key does not move the camera.
    EXPECT_NEAR(km::math::EulerAngles(t.GetLocalRotation()).y, 2.0f, 1e-3f);
    EXPECT_NEAR(t.GetPosition().z, 2.0f, 1e-4f);
}

}  // namespace

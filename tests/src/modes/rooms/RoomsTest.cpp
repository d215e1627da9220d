// The actual-combat rooms: the room sequence and its helpers, a room's routes from the built route
// set, the door's cycle, and the item slot, tip and floating label.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/util/TarvoUtils.h"
#include "modes/rooms/BaseRoomInfo.h"
#include "modes/rooms/BattleRoomDoorCtrl.h"
#include "modes/rooms/BattleRoomManager.h"
#include "modes/rooms/ItemBuffController.h"
#include "modes/rooms/ItemTips.h"
#include "src/ui/UiStateFixture.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyPathfinding.h"

namespace {

using Door = BattleRoomDoorCtrl::DoorState;

// Exercises the rooms from plain data up to live objects: first the manager's room list and its
// static helpers, then a built room's routes, a door stepped through its cycle, and the item
// displays on a canvas. The game type must be set before a room is made, because the room decides
// on its routes as it is created. Two further fixtures build on this one: one takes its door from
// a room's route, the other sets up a canvas and camera. Time passes only through Step(), and
// sounds and log lines are read back from what was recorded.
class RoomsTest : public uitest::UiStateTest {
protected:
    void SetUp() override {
        UiStateTest::SetUp();
        SetMaxLevel(1);
    }
    static BattleRoomManager& Rooms() { return BattleRoomManager::Instance(); }
    static void Play(GameType type) {
        QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>()->create(
            1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, type, 0);
    }
    static BaseRoomInfo* MakeRoom(GameType type) {
        // The player's game type is set first, since adding the component already reads it; the
        // other way round the room would follow the previous type.
        Play(type);
        return km::GameObject::Create("Room")->AddComponent<BaseRoomInfo>();
    }
    int Sounds(std::string_view name) const {
        int n = 0;
        // Matches the start of the name only, so a longer sound name that begins the same way is
        // counted as well.
        for (const std::string& l : TraceLines("sound"))
            if (l.find(" sound " + std::string(name)) != std::string::npos) ++n;
        return n;
    }
};

// ---- the sequence ----

TEST_F(RoomsTest, TheSequenceAnswersForItsRoomsAndNothingOutsideThem) {
    // Starts with the empty list, where each question gets a neutral answer: 0, an empty list,
    // null or false.
    BattleRoomManager& rooms = Rooms();
    EXPECT_EQ(rooms.GetMaxRound(), 0);
    EXPECT_TRUE(rooms.GetTargets(0, 1).empty());
    EXPECT_TRUE(rooms.GetCurTargets(0).empty());
    EXPECT_EQ(rooms.GetCurRoomData(), nullptr);
    EXPECT_FALSE(rooms.isFinishAllRoom()) << "no rooms at index 0";
    EXPECT_EQ(rooms.GetDoorDuring(1, 5), 0.0f);

    BattleRoomInfo first;
    // The wave numbers have a gap on purpose: the highest round is the largest key, 5, and not the
    // number of waves, 3.
    first.mAllWaveEnemys = {{1, {11, 12}}, {2, {13}}, {5, {14}}};
    // Reads as wave 1, door id 5, open for 2.5 s.
    first.mAllWaveDoorTimes = {{1, {{5, 2.5f}}}};
    BattleRoomInfo second;
    second.mAllWaveEnemys = {{0, {21}}};
    rooms.roomList() = {first, second};

    EXPECT_EQ(rooms.GetMaxRound(), 5) << "waves 1, 2 and 5";
    EXPECT_EQ(rooms.GetTargets(0, 1), (std::vector<int32_t>{11, 12}));
    // Uses the current room, which is still the first, whereas GetTargets names the room by index.
    EXPECT_EQ(rooms.GetCurTargets(2), std::vector<int32_t>{13});
    EXPECT_TRUE(rooms.GetTargets(0, 3).empty());
    // Two rooms give the indices 0 and 1, so -1 and 2 lie just outside on either side.
    EXPECT_TRUE(rooms.GetTargets(-1, 1).empty());
    EXPECT_TRUE(rooms.GetTargets(2, 0).empty());
    EXPECT_EQ(rooms.GetDoorDuring(1, 5), 2.5f);
    // An unknown door in a known wave and an unknown wave both give 0, the same as a door without
    // a set time.
    EXPECT_EQ(rooms.GetDoorDuring(1, 6), 0.0f);
    EXPECT_EQ(rooms.GetDoorDuring(2, 5), 0.0f);
    EXPECT_FALSE(rooms.isFinishAllRoom());

    rooms.ChangeRoom();
    // Finished means standing in the last room, not having left it: index 1 of two rooms.
    EXPECT_TRUE(rooms.isFinishAllRoom());
    EXPECT_EQ(rooms.GetMaxRound(), 0) << "the second room has wave 0 only";
    EXPECT_EQ(rooms.GetCurTargets(0), std::vector<int32_t>{21});
    // Moves on to index 2, past the last room. There is no current room then, and the sequence no
    // longer counts as finished.
    rooms.ChangeRoom();
    EXPECT_EQ(rooms.GetCurRoomData(), nullptr);
    EXPECT_FALSE(rooms.isFinishAllRoom());
    EXPECT_EQ(BattleRoomInfo{}.GetMaxRound(), 0);
}

TEST_F(RoomsTest, AWeightedDrawTakesTheKeyWhereTheRunningSumReachesIt) {
    BattleRoomManager::WeightMap split;
    // Key 9 is added first, but the draws below expect 7 to be taken first, so the order of adding
    // doesn't matter.
    split[9] = 70;
    split[7] = 30;
    BattleRoomManager::WeightMap half;
    half[1] = 20;
    half[2] = 30;
    struct Case {
        const BattleRoomManager::WeightMap* weights;
        int draw;
        // With weights 30 and 70, a draw of 30 is reached by the first sum and gives 7, while 31
        // needs the second sum, 100, and gives 9. Weights 20 and 30 add up to only 50, so a draw
        // of 51 is never reached and gives 0.
        int key;
    } cases[] = {{&split, 1, 7}, {&split, 30, 7}, {&split, 31, 9}, {&split, 100, 9},
                 {&half, 20, 1}, {&half, 50, 2},  {&half, 51, 0},  {&half, 100, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BattleRoomManager::PickByDraw(*c.weights, c.draw), c.key) << "draw " << c.draw;

    // A weight of 30 in 100 makes about 120 of 400 draws a 7. The bounds of 80 and 160 are more
    // than four standard deviations away, so chance alone hardly ever fails this.
    int sevens = 0;
    for (int i = 0; i < 400; ++i) {
        const int key = BattleRoomManager::GetRandomValue(split);
        ASSERT_TRUE(key == 7 || key == 9) << key;
        sevens += key == 7;
    }
    EXPECT_GT(sevens, 80);
    EXPECT_LT(sevens, 160);
}

TEST_F(RoomsTest, VectorTextNeedsThreeNumbers) {
    struct Case {
        const char* text;
        glm::vec3 v;
        // The number of log lines expected: text that is not three numbers is reported once, while
        // empty text gives zero silently.
        int logs;
    } cases[] = {
        {"1.5&2&-3", {1.5f, 2.0f, -3.0f}, 0},
        {"", {0, 0, 0}, 0},
        {"1&2", {0, 0, 0}, 1},
        {"1&2&3&4", {0, 0, 0}, 1},
        {"a&b&c", {0, 0, 0}, 1},
        {"1&&3", {0, 0, 0}, 1},
        {"1&2x&3", {0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count below belongs to this text alone.
        ClearLog();
        // Exact comparison is fine here, because 1.5, 2 and -3 have exact float values.
        EXPECT_EQ(BattleRoomManager::GetVecterFromStr(c.text), c.v) << '"' << c.text << '"';
        EXPECT_EQ(CountLog("GetVecterFromStr"), c.logs) << '"' << c.text << '"';
    }
}

TEST_F(RoomsTest, RandomInsertKeepsEveryElementAndTakesAPositionPastTheEndAsTheEnd) {
    std::vector<int32_t> front{1, 2};
    // The elements go in one by one, each at position 0: 7 first, then 8 before it, then 9, which
    // is why they end up reversed.
    BattleRoomManager::RandomInsert(front, {7, 8, 9}, 1);
    EXPECT_EQ(front, (std::vector<int32_t>{9, 8, 7, 1, 2})) << "a range of 1 inserts at the front";

    for (int seed = 1; seed <= 50; ++seed) {
        // A fixed seed per pass makes a failure repeatable, and 50 seeds cover many different
        // positions.
        km::Random::Global().Seed(static_cast<uint64_t>(seed));
        std::vector<int32_t> main{1, 2};
        // The range of 40 is far beyond the 2 to 4 elements present, so many drawn positions lie
        // past the end and must be clamped to it.
        BattleRoomManager::RandomInsert(main, {7, 8, 9}, 40);
        ASSERT_EQ(main.size(), 5u);
        std::vector<int32_t> sorted = main;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int32_t>{1, 2, 7, 8, 9}));
        // Inserting may separate the original elements but must not swap them.
        EXPECT_LT(std::find(main.begin(), main.end(), 1), std::find(main.begin(), main.end(), 2));
    }
}

TEST_F(RoomsTest, ARoomListDrawsFromTheCandidatesWithRepetition) {
    BattleRoomManager::IdList none;
    BattleRoomManager::IdList two;
    two.Add(3);
    two.Add(4);
    // Asking for no rooms and having no candidates both give an empty list; the second would
    // otherwise draw from nothing.
    EXPECT_TRUE(BattleRoomManager::GetRoomList(0, two).empty());
    EXPECT_TRUE(BattleRoomManager::GetRoomList(3, none).empty());
    // Twelve rooms from two candidates are possible only if a candidate can be drawn again.
    const std::vector<int32_t> list = BattleRoomManager::GetRoomList(12, two);
    ASSERT_EQ(list.size(), 12u);
    for (int32_t id : list)
        EXPECT_TRUE(id == 3 || id == 4) << id;
}

// ---- a room's routes ----

TEST_F(RoomsTest, ARoomClonesItsRoutesOnlyOutsideTargetPracticeAndGroupsThemByNumber) {
    // In target practice the room stays without a route node, so code that uses pathNode has to
    // expect null.
    BaseRoomInfo* practice = MakeRoom(GameType::TargetPractice);
    EXPECT_EQ(practice->pathNode.Get(), nullptr);
    EXPECT_TRUE(practice->allPaths.empty());

    BaseRoomInfo* room = MakeRoom(GameType::ActualCombat);
    km::GameObject* node = room->pathNode.Get();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetName(), "PathPointnew(Clone)");
    EXPECT_EQ(node->GetTransform().GetParent(), &room->GetTransform());
    // Checked before the entries are read, because indexing the map with a missing number would
    // add an empty list and hide the error.
    ASSERT_EQ(room->allPaths.size(), 2u);
    ASSERT_EQ(room->allPaths[1].size(), 1u);
    ASSERT_EQ(room->allPaths[2].size(), 1u);
    EXPECT_NE(room->allPaths[1][0]->roomDoor.Get(), nullptr) << "route 1 passes the door";
    EXPECT_EQ(room->allPaths[2][0]->roomDoor.Get(), nullptr);
}

TEST_F(RoomsTest, ABoxRouteIsTheRoomsOwnListSoARemovedRouteIsGoneForGood) {
    BaseRoomInfo* room = MakeRoom(GameType::ActualCombat);
    ASSERT_EQ(room->allPaths[1].size(), 1u);
    EnemyPathfinding* route = room->allPaths[1][0];
    // Having routes is not enough: a number counts as a box path only after GetAllBoxPaths has
    // been called for it.
    EXPECT_FALSE(room->HasBoxPath(1));
    std::vector<EnemyPathfinding*>& free = room->GetAllBoxPaths(1);
    EXPECT_EQ(&free, &room->allPaths[1]) << "the same list, not a copy";
    EXPECT_TRUE(room->HasBoxPath(1));
    // Erases from the shared list itself, so other holders of the list see the route disappear.
    room->RemoveBoxPath(1, route);
    EXPECT_TRUE(room->allPaths[1].empty()) << "gone for the other monsters too";
    // Forgets which numbers were registered but leaves the route lists as they are, so the next
    // request finds the shortened list.
    room->ClearBoxPathForStage();
    EXPECT_FALSE(room->HasBoxPath(1));
    EXPECT_TRUE(room->GetAllBoxPaths(1).empty()) << "removed routes do not come back";

    EXPECT_TRUE(room->GetAllBoxPaths(9).empty());
    EXPECT_EQ(room->allPaths.count(9), 0u) << "a number without routes gets a list of its own";
    // Number 2 was never asked for through GetAllBoxPaths, so the removal finds no registered list
    // and its route stays.
    room->RemoveBoxPath(2, room->allPaths[2][0]);
    EXPECT_EQ(room->allPaths[2].size(), 1u) << "an unregistered number removes nothing";
}

// ---- the door ----

class RoomDoorTest : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        room = MakeRoom(GameType::ActualCombat);
        // Without the built route set there is no door to test, so the set-up stops here instead
        // of reading through missing routes.
        ASSERT_NE(room->pathNode.Get(), nullptr);
        door = room->allPaths[1][0]->roomDoor.Get();
        ASSERT_NE(door, nullptr);
        // The step counts in the door tests rest on this length: at 60 steps a second, the clip
        // takes 60 steps.
        ASSERT_FLOAT_EQ(door->ClipLength(), 1.0f);
        BattleRoomInfo info;
        // Door times are looked up by the door object's instance id, which is known only once the
        // room exists. Wave 1 keeps this door open for 2 s, and other waves have no entry.
        info.mAllWaveDoorTimes = {{1, {{door->GetGameObject()->GetInstanceId(), 2.0f}}}};
        Rooms().roomList() = {info};
    }
    km::AnimationState* Clip() { return door->mAnim.Get()->GetState(door->mClip->Name()); }

    BaseRoomInfo* room = nullptr;
    BattleRoomDoorCtrl* door = nullptr;
};

TEST_F(RoomDoorTest, ADoorOpensForItsWaveTimeAndClosesBackward) {
    // The return value is the time the opening takes, here the clip's 1 s; a refused call returns
    // 0.
    EXPECT_FLOAT_EQ(door->OnOpenTheDoor(1), 1.0f);
    EXPECT_EQ(door->mDoorState, Door::Playing);
    EXPECT_TRUE(door->mAnim.Get()->IsPlaying());
    EXPECT_EQ(Clip()->Speed(), 1.0f);
    Step();
    EXPECT_EQ(Sounds("tiemen"), 1);
    EXPECT_EQ(door->OnOpenTheDoor(1), 0.0f) << "refused while playing";
    // 56 steps in all, just short of the clip's 60; the next 6 take it past the end.
    Step(55);
    EXPECT_EQ(door->mDoorState, Door::Playing);
    Step(6);
    EXPECT_EQ(door->mDoorState, Door::Opened);
    EXPECT_FLOAT_EQ(door->mDoorOpenDuring, 2.0f);
    EXPECT_EQ(door->OnOpenTheDoor(1), 0.0f) << "refused while open";

    // 2 s are 120 steps. After 115 more the door is still open, and 7 further steps bring the
    // closing.
    Step(115);
    EXPECT_EQ(door->mDoorState, Door::Opened);
    Step(7);
    EXPECT_EQ(door->mDoorState, Door::Playing) << "closing after 2 s";
    EXPECT_EQ(Clip()->Speed(), -1.0f);
    // The clip runs backward from 1.0 and has had only a few steps, so its time is slightly below
    // the end.
    EXPECT_LT(Clip()->Time(), 1.0);
    EXPECT_GT(Clip()->Time(), 0.8) << "from its end";
    EXPECT_EQ(Sounds("tiemen"), 2);
    Step(61);
    EXPECT_EQ(door->mDoorState, Door::Closed);
    EXPECT_FLOAT_EQ(door->OnOpenTheDoor(1), 1.0f) << "closed again: it opens";
}

TEST_F(RoomDoorTest, AWaveWithoutATimeClosesInItsFirstOpenFrameAndTheBossDoorStaysPlaying) {
    // Wave 3 has no entry in the door times, so the open time comes out as 0.
    door->OnOpenTheDoor(3);
    // Goes one step at a time to stop on the very frame the door becomes Opened, which lasts only
    // until the next one. The limit is twice the clip's length.
    for (int i = 0; i < 120 && door->mDoorState != Door::Opened; ++i)
        Step();
    ASSERT_EQ(door->mDoorState, Door::Opened);
    EXPECT_FLOAT_EQ(door->mDoorOpenDuring, 0.0f);
    Step();
    EXPECT_EQ(door->mDoorState, Door::Playing);
    Step(61);
    EXPECT_EQ(door->mDoorState, Door::Closed);

    EXPECT_FLOAT_EQ(door->OnOpenTheDoor(-1), 1.0f);
    // 180 steps are 3 s, three times the clip, so the door has had ample time to change state if
    // it were going to.
    Step(180);
    EXPECT_EQ(door->mDoorState, Door::Playing) << "a room change's door never turns Opened";
}

TEST_F(RoomDoorTest, AMutedDoorMakesNoSound) {
    // Set before the door opens. The mute drops only the sound; the door still starts its clip.
    QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>()->MuteType(2);
    door->OnOpenTheDoor(1);
    Step(2);
    EXPECT_EQ(Sounds("tiemen"), 0);
    EXPECT_EQ(door->mDoorState, Door::Playing);
}

// ---- the item displays ----

class ItemDisplayTest : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        canvasObj = km::GameObject::Create("Canvas");
        canvas = canvasObj->AddComponent<km::Canvas>();
        // The label takes its width and height from this reference resolution, which the label
        // test checks as 720 and 1280.
        canvasObj->AddComponent<km::CanvasScaler>()->referenceResolution = {720.0f, 1280.0f};
        km::GameObject* camObj = km::GameObject::Create("Camera");
        camObj->GetTransform().SetPosition({0, 0, -10});
        // A label over a target is placed by projecting through this camera, so the canvas needs
        // one. It stands on the z axis, which puts the origin at the screen's centre.
        canvas->worldCamera = camObj->AddComponent<km::Camera>()->GetHandleAs<km::Camera>();
    }
    km::GameObject* canvasObj = nullptr;
    km::Canvas* canvas = nullptr;
};

TEST_F(ItemDisplayTest, ASlotOpensItsTipOnceAndClosingTheTipEnablesTheSlotAgain) {
    // Panel, bar and slot are nested because the tip is attached two levels above the slot. The
    // bar's y of 30 lets its part in the tip's position show up.
    km::GameObject* panel = km::GameObject::Create("Panel");
    km::GameObject* bar = km::GameObject::Create("Bar");
    bar->GetTransform().SetParent(&panel->GetTransform(), false);
    bar->GetTransform().SetLocalPosition({0, 30, 0});
    km::GameObject* slotObj = km::GameObject::Create("Slot");
    slotObj->GetTransform().SetParent(&bar->GetTransform(), false);
    slotObj->GetTransform().SetLocalPosition({10, 5, 0});
    km::GameObject* l1 = km::GameObject::Create("L1");
    km::GameObject* l2 = km::GameObject::Create("L2");
    km::GameObject* icon = km::GameObject::Create("Icon");
    for (km::GameObject* o : {l1, l2, icon})
        o->GetTransform().SetParent(&slotObj->GetTransform(), false);
    auto* btn = slotObj->AddComponent<km::Button>();
    // The fields are set before the slot is made, as a template would.
    slotObj->SetActive(false);
    auto* slot = slotObj->AddComponent<ItemBuffController>();
    slot->itemBtn = btn->GetHandleAs<km::Button>();
    slot->level1 = l1->GetHandle();
    slot->level2 = l2->GetHandle();
    slot->itemIcon = icon->AddComponent<km::Image>()->GetHandleAs<km::Image>();
    // Activation runs the slot's start-up with its fields in place, and both level marks go dark
    // until an item is set.
    slotObj->SetActive(true);
    EXPECT_FALSE(l1->IsActiveSelf());
    EXPECT_FALSE(l2->IsActiveSelf());

    btn->Press();
    EXPECT_TRUE(btn->interactable) << "no item yet";
    slot->InitData(4, "", 1, false);
    EXPECT_EQ(slot->mItemId, 0) << "an empty icon name changes nothing";
    // Level 2 lights the second mark, and the last argument starts the icon's pulse: up towards
    // 1.2 and back to 1.
    slot->InitData(4, "Item_Heart", 2, true);
    EXPECT_EQ(slot->mItemId, 4);
    EXPECT_NE(slot->itemIcon.Get()->GetSprite(), nullptr);
    EXPECT_FALSE(l1->IsActiveSelf());
    EXPECT_TRUE(l2->IsActiveSelf());
    Step(9);
    EXPECT_NEAR(icon->GetTransform().GetLocalScale().x, 1.1f, 0.06f) << "on its way to 1.2";
    Step(60);
    EXPECT_FLOAT_EQ(icon->GetTransform().GetLocalScale().x, 1.0f);
    // Level 7 matches neither mark, so the second one stays lit from the call before.
    slot->InitData(4, "Item_Heart", 7, false);
    EXPECT_TRUE(l2->IsActiveSelf()) << "other levels leave the marks";

    btn->Press();
    // The slot's button is disabled while its tip is open, so a second press can't open another.
    EXPECT_FALSE(btn->interactable);
    km::Transform* tip = panel->GetTransform().Find("ItemTips(Clone)");
    ASSERT_NE(tip, nullptr) << "under the slot's grandparent";
    // In x, an offset of 100 plus the slot's 10 gives 110; in y, -80 plus the slot's 5 plus the
    // bar's 30 gives -45.
    EXPECT_EQ(tip->GetLocalPosition(), glm::vec3(110, -45, 0)) << "offset + slot + the parent's y";
    ItemTipsController* ctrl = tip->GetGameObject()->GetComponent<ItemTipsController>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->mItemBuff.Get(), slot);
    EXPECT_EQ(ctrl->message.Get()->GetText(), "Item") << "the template's text";
    ctrl->maskBtn.Get()->Press();
    // The closed tip is removed only as the frame runs, so a step is needed before it can be
    // looked up as gone.
    Step();
    EXPECT_TRUE(btn->interactable);
    EXPECT_EQ(panel->GetTransform().Find("ItemTips(Clone)"), nullptr);
}

TEST_F(ItemDisplayTest, TheFloatingLabelShowsItsIconAndValueRisesAndGoes) {
    // Without a canvas there is nothing to attach a label to, and both ways of showing one return
    // null.
    EXPECT_EQ(ItemTips::ShowItemTips(ItemTips::TipsType::Gold, 5, nullptr, nullptr), nullptr);
    EXPECT_EQ(ItemTips::ShowItemTipsInUI(ItemTips::TipsType::Gold, 5, {}, nullptr), nullptr);

    TargetObject target;
    km::GameObject* shape = km::GameObject::Create("Shape");
    target.m_objShape = shape->GetHandle();
    ItemTips* label = ItemTips::ShowItemTips(ItemTips::TipsType::Heart, 3, &target, canvas);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetTransform().GetParent(), &canvasObj->GetTransform());
    EXPECT_EQ(label->width, 720.0f);
    EXPECT_EQ(label->Height, 1280.0f);
    EXPECT_EQ(label->currencyVaule.Get()->GetText(), "3");
    EXPECT_EQ(label->currencyImg.Get()->GetSprite(), label->heart);
    EXPECT_TRUE(label->ani.Get()->IsPlaying(ItemTips::kClip));
    // The label destroys itself when it is done, so its life is followed through a handle, which
    // turns null, and not through the raw pointer.
    const km::Handle<ItemTips> h = label->GetHandleAs<ItemTips>();
    Step(30);  // the clip's 0.5 s: over the target (the screen centre)
    ASSERT_NE(h.Get(), nullptr);
    EXPECT_NEAR(label->GetTransform().GetLocalPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(label->GetTransform().GetLocalPosition().y, 0.0f, 1e-3f);
    Step(12);
    ASSERT_NE(h.Get(), nullptr);
    EXPECT_GT(label->GetTransform().GetLocalPosition().y, 10.0f) << "rising by t each step";
    // 62 steps in all, past the 0.5 s clip and the 0.4 s rise, which together take 54.
    Step(20);
    EXPECT_EQ(h.Get(), nullptr) << "gone after 0.4 s more";

    ItemTips* ui = ItemTips::ShowItemTipsInUI(ItemTips::TipsType::Gold, 12, {40, 100, 0}, canvas);
    ASSERT_NE(ui, nullptr);
    // The label starts 50 below the requested height of 100 and climbs to it.
    EXPECT_EQ(ui->GetTransform().GetLocalPosition(), glm::vec3(40, 50, 0));
    EXPECT_EQ(ui->currencyImg.Get()->GetSprite(), ui->gold);
    const km::Handle<ItemTips> u = ui->GetHandleAs<ItemTips>();
    // 29 steps are just under 0.5 s, so the label has almost arrived; 3 more take it over that
    // time and it is gone.
    Step(29);
    ASSERT_NE(u.Get(), nullptr);
    EXPECT_NEAR(ui->GetTransform().GetLocalPosition().y, 100.0f, 2.0f);
    Step(3);
    EXPECT_EQ(u.Get(), nullptr);
}

}  // namespace

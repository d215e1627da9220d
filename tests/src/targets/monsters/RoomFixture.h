#pragma once
// A fixture room for the monster tests: a floor, a room with a path node holding paths made of
// point objects, a door, and monsters with a navigation agent, a path walker and an animation
// controller, each bound to a TargetObject. Frames are 0.1 s.

#include <memory>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "modes/rooms/BaseRoomInfo.h"
#include "modes/rooms/BattleRoomDoorCtrl.h"
#include "modes/rooms/BattleRoomManager.h"
#include "src/targets/TargetsFixture.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyController.h"
#include "targets/monsters/EnemyPathfinding.h"
#include "targets/monsters/MonsterAnimController.h"
#include "targets/monsters/SkillController.h"

namespace monstertest {

// A skill controller whose answers a test sets, counting the questions it is asked.
class ScriptedSkills : public SkillController {
public:
    bool endAnswer = false, exceptAnswer = false, attackAnswer = false;
    int exceptAsked = 0, attackAsked = 0;
    bool UseEndSkill() override { return endAnswer; }
    bool UseExceptAttackSkill() override {
        ++exceptAsked;
        return exceptAnswer;
    }
    bool UseAttackSkill(const glm::vec3&) override {
        ++attackAsked;
        return attackAnswer;
    }
};

struct Monster {
    std::unique_ptr<TargetObject> target = std::make_unique<TargetObject>();
    km::GameObject* obj = nullptr;
    km::Handle<km::GameObject> handle;  // reads null once the object is gone
    km::NavMeshAgent* agent = nullptr;
    EnemyController* walker = nullptr;
    glm::vec3 Pos() const { return obj->GetTransform().GetPosition(); }
};

class RoomTest : public targettest::TargetsTest {
protected:
    static constexpr double kDt = 0.1;
    km::GameObject* room = nullptr;
    km::GameObject* pathNode = nullptr;
    BaseRoomInfo* roomInfo = nullptr;
    BattleRoomDoorCtrl* door = nullptr;
    std::vector<std::unique_ptr<Monster>> monsters;

    void SetUp() override {
        TargetsTest::SetUp();
        km::Time::SetFixedDeltaTime(1000.0);
        km::GameObject::Create("floor");
        room = km::GameObject::Create("room");
        roomInfo = room->AddComponent<BaseRoomInfo>();
        pathNode = km::GameObject::Create("pathNode");
        pathNode->GetTransform().SetParent(&room->GetTransform());
        roomInfo->pathNode = pathNode->GetHandle();
        km::GameObject* doorObj = km::GameObject::Create("door");
        door = doorObj->AddComponent<BattleRoomDoorCtrl>();
    }
    void TearDown() override {
        monsters.clear();
        TargetsTest::TearDown();
    }

    static PathPoints Points(km::GameObject* parent, const std::vector<glm::vec3>& at) {
        PathPoints out;
        for (const glm::vec3& p : at) {
            km::GameObject* o = km::GameObject::Create("point");
            o->GetTransform().SetParent(&parent->GetTransform());
            o->GetTransform().SetPosition(p);
            out.push_back(o->AddComponent<PathPointInfo>()->GetHandleAs<PathPointInfo>());
        }
        return out;
    }
    // A path under the path node; the room gathers its paths again.
    EnemyPathfinding* AddPath(int number, const std::vector<glm::vec3>& waypoints,
                              const std::vector<glm::vec3>& attack = {}, bool withDoor = false) {
        km::GameObject* o = km::GameObject::Create("path");
        o->GetTransform().SetParent(&pathNode->GetTransform());
        auto* path = o->AddComponent<EnemyPathfinding>();
        path->pathType = number;
        path->waypoints = Points(o, waypoints);
        path->attackPoints = Points(o, attack);
        if (withDoor) path->roomDoor = door->GetHandleAs<BattleRoomDoorCtrl>();
        roomInfo->CollectPaths();
        return path;
    }
    // Removes the monsters, their objects with them, so that no walker outlives its target record.
    void ClearMonsters() {
        for (const auto& m : monsters)
            if (km::GameObject* o = m->handle.Get()) km::GameObject::DestroyImmediate(o);
        monsters.clear();
    }
    void UseRoom() { BattleRoomManager::Instance().roomInfo = roomInfo; }

    // A monster at the origin, not yet bound.
    Monster& AddMonster(int pathNumber, float speed = 10.0f,
                        Global::MonsterType kind = Global::MonsterType::Enemy) {
        auto m = std::make_unique<Monster>();
        m->obj = km::GameObject::Create("monster");
        m->handle = m->obj->GetHandle();
        m->agent = m->obj->AddComponent<km::NavMeshAgent>();
        m->walker = m->obj->AddComponent<EnemyController>();
        m->walker->navMeshAgent = m->agent->GetHandleAs<km::NavMeshAgent>();
        m->target->m_objShape = m->obj->GetHandle();
        m->target->monsterPathType = pathNumber;
        m->target->MoveSpeed = speed;
        m->target->mMonsterType = kind;
        monsters.push_back(std::move(m));
        return *monsters.back();
    }
    Monster& Bound(int pathNumber, float speed = 10.0f, int round = 1) {
        Monster& m = AddMonster(pathNumber, speed);
        m.walker->Init(m.target.get(), round);
        return m;
    }
    template <class Skills = ScriptedSkills>
    Skills* GiveSkills(Monster& m) {
        auto* s = m.obj->AddComponent<Skills>();
        m.target->SkillCtrl = s->template GetHandleAs<SkillController>();
        return s;
    }
    static void Frames(int n) { km::FrameLoop::Step(n, kDt); }
    // Steps frames until `done` holds (at most `limit`); the frames taken.
    template <class F>
    static int FramesUntil(F done, int limit = 200, double dt = kDt) {
        for (int i = 1; i <= limit; ++i) {
            km::FrameLoop::Step(1, dt);
            if (done()) return i;
        }
        return -1;
    }
};

}  // namespace monstertest

/*
 * Ties one table row to the object spawned from it: the record copies the row, finds the object's
 * components and nodes, and answers for life, score zones and position. InitInfo has to run first,
 * because both InitData forms start from the object handle it stores. The form with a mediator
 * reads score zones from node names; the form without one reads them from the controller and hooks
 * up its countdown. Scene parts are held by handle and looked up at use, so a destroyed object
 * gives an empty answer. Stuck projectiles are parented here too.
 */
#include "targets/model/TargetObject.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>

#include "battle/match/ShootMediator.h"
#include "engine/core/Math.h"
#include "engine/core/Resettable.h"
#include "engine/core/Strings.h"
#include "engine/events/Messenger.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "frame/util/OrvexUtils.h"
#include "shooting/projectile/ArrowObject.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/TargetExplodEffect.h"
#include "targets/behaviours/burst/BeAttackController.h"
#include "targets/behaviours/burst/ExplodingFruit.h"
#include "targets/behaviours/destruction.h"
#include "targets/behaviours/drop/FeituDropArmController.h"
#include "targets/lifebars/RoleHaemalStrandCtrl.h"
#include "targets/looks/TargetRendererGather.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetOpenRigiBody.h"
#include "targets/monsters/EnemyController.h"
#include "targets/monsters/SkillBulletController.h"

namespace {

// Only `text` is lowered, so the needle has to be lower case already. The unsigned char parameter
// matters: std::tolower is undefined for negative values.
bool ContainsNoCase(std::string_view text, std::string_view lowerNeedle) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(lowerNeedle) != std::string::npos;
}

// Each search starts again from the front, so a match formed by an erase goes too: "aabb" without
// "ab" ends empty. `part` must not be empty, as an empty one is found forever.
std::string RemoveAll(std::string text, std::string_view part) {
    for (size_t at; (at = text.find(part)) != std::string::npos;)
        text.erase(at, part.size());
    return text;
}

}  // namespace

// One text shared by every record, made at the first call and placed in the Game reset layer.
std::string& TargetObject::mMarkable() {
    static km::Resettable<std::string> markable("TargetObject.mMarkable", km::ResetLayer::Game);
    return *markable;
}

std::unordered_map<std::string, float>& TargetObject::_animDurations() {
    static km::Resettable<std::unordered_map<std::string, float>> durations("TargetObject._animDurations",
                                                                            km::ResetLayer::Game);
    return *durations;
}

TargetObject::~TargetObject() {
    // The countdown's expiry action and the delayed start of the control clip point at this
    // record; the controller and the tween library outlive it.
    if (corvane::TargetController* ctrl = targetCtrl.Get()) ctrl->_customCallback = nullptr;
    km::Tweens::Kill(m_ctrlDelayCall);
    // The back pointer is cleared only while it still names this record; a component that has
    // since been given to another record keeps its link.
    if (AnimationPlayer* behaviour = aniPlayer.Get())
        if (behaviour->targetObj == this) behaviour->targetObj = nullptr;
    if (TargetRendererGather* gather = customerRenderer())
        if (gather->targetObj == this) gather->targetObj = nullptr;
}

// The row's id, so two targets spawned from one row read alike; ID() tells their objects apart.
std::string TraceText(const TargetObject& target) {
    return std::to_string(target.m_targetData.ID);
}

// Null for a record without a manager and for a manager made without a match, so callers have to
// test it.
ShootMediator* TargetObject::mediator() const {
    return mTargetMgr ? mTargetMgr->mediator : nullptr;
}

// The scene object's instance id, not the row's; 0 once the object is gone.
int32_t TargetObject::ID() const {
    const km::GameObject* obj = m_objShape.Get();
    return obj ? obj->GetInstanceId() : 0;
}

TargetRendererGather* TargetObject::customerRenderer() const {
    const km::GameObject* obj = m_objShape.Get();
    return obj ? obj->GetComponent<TargetRendererGather>() : nullptr;
}

std::string TargetObject::Tag() const {
    const km::GameObject* obj = m_objShape.Get();
    return obj ? obj->GetTag() : std::string();
}

// The row's number is range-checked before the cast: anything outside None to Max, both ends
// included, counts as None.
EnvMaterials TargetObject::material() const {
    const int32_t m = m_targetData.Material;
    return m >= static_cast<int32_t>(EnvMaterials::None) && m <= static_cast<int32_t>(EnvMaterials::Max)
               ? static_cast<EnvMaterials>(m)
               : EnvMaterials::None;
}

// The two-bit value has to be tested first, since 48 also passes the tests for 32 and 16. A row
// with 52 (48 + 4) gives Short_3, one with 20 (16 + 4) gives Short_1.
TrackDis_Status TargetObject::distanceLimist() const {
    const int32_t flags = m_targetData.Attrib;
    if (TargetAttriExt::check(flags, TargetAttribs::Limit_Distance_3)) return TrackDis_Status::Short_3;
    if (TargetAttriExt::check(flags, TargetAttribs::Limit_Distance_2)) return TrackDis_Status::Short_2;
    if (TargetAttriExt::check(flags, TargetAttribs::Limit_Distance_1)) return TrackDis_Status::Short_1;
    return TrackDis_Status::None;
}

// Accepts a null `go`: the row, life and flags are still set and the component handles are left
// empty.
void TargetObject::InitInfo(const corvane::TargetDataDefine& targetCfg, km::GameObject* go,
                            TargetManager* targetMgr, int32_t round,
                            const std::vector<std::string>& openRigiBodys,
                            const std::vector<std::string>& moveRigiBodys) {
    m_targetData = targetCfg;
    TargetData* shape = go ? go->GetComponent<TargetData>() : nullptr;
    m_shape = shape ? shape->GetHandleAs<TargetData>() : km::Handle<TargetData>();
    if (shape) shape->targetDataID = targetCfg.ID;
    auto* ctrl = go ? go->GetComponent<corvane::TargetController>() : nullptr;
    targetCtrl =
        ctrl ? ctrl->GetHandleAs<corvane::TargetController>() : km::Handle<corvane::TargetController>();
    auto* bar = go ? go->GetComponent<RoleHaemalStrandCtrl>() : nullptr;
    roleHaemalStrandCtrl =
        bar ? bar->GetHandleAs<RoleHaemalStrandCtrl>() : km::Handle<RoleHaemalStrandCtrl>();
    m_objShape = go ? go->GetHandle() : km::Handle<km::GameObject>();
    m_life = targetCfg.Life;
    // The whole value is compared, because a flag test for 0 is true for every row. A row with
    // Attrib 1 is therefore mortal.
    m_isImmortal = targetCfg.Attrib == static_cast<int32_t>(TargetAttribs::ExistAlways);
    // Has to be known before InitData, which gives distance signs no score zones.
    isDistanceMark = ContainsNoCase(targetCfg.ResourceName, "cmsdistancesign");
    IsDead = false;
    m_aniStartDelay = 0.0f;
    animFirstPlay = true;
    mTargetMgr = targetMgr;
    MaxLife = m_life;
    // The entries cover many rows, so only this row's list is taken. A row they do not name keeps
    // the list its template came with.
    if (shape && !openRigiBodys.empty()) {
        const auto dict = TargetOpenRigiBody::GetTargetRigiBodyDict(openRigiBodys);
        if (const auto* ids = TargetOpenRigiBody::Find(dict, targetCfg.ID)) shape->openRigiBody = *ids;
    }
    if (shape && !moveRigiBodys.empty()) {
        const auto dict = TargetOpenRigiBody::GetTargetRigiBodyDict(moveRigiBodys);
        if (const auto* ids = TargetOpenRigiBody::Find(dict, targetCfg.ID)) shape->moveRigiBody = *ids;
    }
    // Has to follow the assignment of m_objShape, through which customerRenderer finds the
    // component.
    if (TargetRendererGather* gather = customerRenderer()) gather->targetObj = this;
}

namespace {

// The shape's centre when it names one, else the object itself.
km::Handle<km::GameObject> CentreOf(km::GameObject& obj, const TargetData* shape) {
    if (shape && shape->shape.center) return shape->shape.center;
    return obj.GetHandle();
}

// An empty handle means there is no such node; InitData turns that into its yes/no flags.
km::Handle<km::GameObject> NodeNamed(km::GameObject& obj, std::string_view name) {
    km::Transform* t = OrvexUtils::FindChild(&obj.GetTransform(), name);
    return t ? t->GetGameObject()->GetHandle() : km::Handle<km::GameObject>();
}

}  // namespace

// Sets the target up from node names alone: a collider whose object is named by an integer is a
// score zone. Distance signs skip that search but still get their centre and flags.
void TargetObject::InitData(ShootMediator* mediator) {
    km::GameObject* obj = m_objShape.Get();
    if (!obj) return;
    if (!isDistanceMark) {
        std::vector<km::Collider*> colliders;
        obj->GetComponentsInChildren<km::Collider>(colliders, false);
        for (km::Collider* c : colliders) {
            const auto n = km::ParseInt32(c->GetGameObject()->GetName());
            // The smallest integer is refused because the subtraction of 1 below would overflow.
            if (!n || *n == std::numeric_limits<int32_t>::min()) continue;
            // Zones start switched off, and the manager's roundCollision switches them on for the
            // round. Names count from 1 and indices from 0, so the collider named "1" gets index 0
            // and "10" gets 9.
            c->SetEnabled(false);
            m_dicScoreColliders[c->GetHandleAs<km::Collider>()] = *n - 1;
        }
    }
    transCenter = CentreOf(*obj, m_shape.Get());
    // The "score" node alone decides this; numbered colliders without it do not make the target a
    // real one.
    isRealTarget = static_cast<bool>(NodeNamed(*obj, "score"));
    IsBlockExplod = static_cast<bool>(NodeNamed(*obj, "blockExplod"));
    ModelCenter = NodeNamed(*obj, "modelCenter");
}

// Sets the target up from its controller and does nothing without one. Unlike the other form it
// fills no score index map; points come from the controller's own list.
void TargetObject::InitData() {
    km::GameObject* obj = m_objShape.Get();
    corvane::TargetController* ctrl = targetCtrl.Get();
    if (!obj || !ctrl) return;
    using Type = corvane::TargetController::ObstacleType;
    // Monsters and their bullets are real whatever their collider list holds, and their listed
    // colliders are not switched off here.
    if (ctrl->TcType == Type::CSMonster || ctrl->TcType == Type::CSMonsterBullet) {
        isRealTarget = true;
    } else {
        isRealTarget = false;
        if (!isDistanceMark) {
            for (const auto& entry : ctrl->colliders) {
                if (km::Collider* c = entry.collider.Get()) c->SetEnabled(false);
                // One listed entry is enough, even if its collider handle is empty; an empty list
                // leaves the target not real.
                isRealTarget = true;
            }
        }
    }
    transCenter = CentreOf(*obj, m_shape.Get());
    ModelCenter = NodeNamed(*obj, "modelCenter");
    // Cleared first, so that without a match no earlier handler stays behind.
    ctrl->OnAutoDestory = nullptr;
    if (ShootMediator* match = mediator()) {
        // The controller keeps this handler and may outlast the match, so it holds the match
        // weakly and does nothing once that is gone.
        std::weak_ptr<ShootMediator> weak = match->weak_from_this();
        ctrl->OnAutoDestory = [weak] {
            if (auto m = weak.lock()) m->OnTargetAutoDestory();
        };
    }
}

// The result stays within 0 to 70: 10 reduced by 25 gives 0. A negative `val` raises the dodge, up
// to 70.
void TargetObject::ReduceDodge(float val) {
    CurDodge = std::clamp(CurDodge - val, 0.0f, 70.0f);
}

// The record keeps the total and hands the walker that total, not the change. There is no clamp,
// and without a walker only the record changes.
void TargetObject::AddMoveSpeed(float val) {
    MoveSpeed += val;
    if (EnemyController* walker = EnemyCtrl.Get()) walker->ResetMoveSpeed(MoveSpeed);
}

void TargetObject::ReduceMoveSpeed(float val) {
    MoveSpeed -= val;
    if (EnemyController* walker = EnemyCtrl.Get()) walker->ResetMoveSpeed(MoveSpeed);
}

// The sum is taken in 64 bits so that it cannot overflow before it is clamped. With MaxLife 100,
// life 90 plus 30 gives 100 and life 20 plus -50 gives 0. IsDead is not touched.
void TargetObject::AddLife(int32_t val) {
    // Below 0 gives 0, else above MaxLife gives MaxLife (so a negative MaxLife wins over 0).
    const int64_t life = int64_t{m_life} + val;
    if (life < 0)
        m_life = 0;
    else if (life > MaxLife)
        m_life = MaxLife;
    else
        m_life = static_cast<int32_t>(life);
}

// This and the four getters below read the same aniPlayer slot and ask for its concrete type, so
// each gives null (IsWoman false) for another kind of behaviour or none.
FeituDropArmController* TargetObject::GetFeituDrop() const {
    return dynamic_cast<FeituDropArmController*>(aniPlayer.Get());
}

// Decided by the behaviour's class, not by the controller's TcType.
bool TargetObject::IsWoman() const {
    return dynamic_cast<TargetExplodEffect*>(aniPlayer.Get()) != nullptr;
}

destruction* TargetObject::GetHiddenDestruction() const {
    return dynamic_cast<destruction*>(aniPlayer.Get());
}

BeAttackController* TargetObject::GetBeAttackCtrl() const {
    return dynamic_cast<BeAttackController*>(aniPlayer.Get());
}

SkillBulletController* TargetObject::GetSkillBulletController() const {
    return dynamic_cast<SkillBulletController*>(aniPlayer.Get());
}

// Strips the prefix from the resource name and looks for the rest in the mark text:
// "cmsdistancesign@50" leaves "50", which "30,50,70" contains. An empty mark text matches no sign.
bool TargetObject::theSpecDistance(std::string_view markable) const {
    if (markable.empty()) return false;
    const std::string sign = RemoveAll(m_targetData.ResourceName, "cmsdistancesign@");
    return markable.find(sign) != std::string_view::npos;
}

void TargetObject::SetPos(float x, float y, float z, bool world) {
    SetPos(glm::vec3(x, y, z), world);
}

// `world` picks the space: scene position when true, position relative to the parent when false.
void TargetObject::SetPos(const glm::vec3& pos, bool world) {
    km::GameObject* obj = m_objShape.Get();
    if (!obj) return;
    if (world)
        obj->GetTransform().SetPosition(pos);
    else
        obj->GetTransform().SetLocalPosition(pos);
}

void TargetObject::SetRotation(const glm::vec3& rotate) {
    if (km::GameObject* obj = m_objShape.Get()) obj->GetTransform().SetLocalRotation(km::math::Euler(rotate));
}

void TargetObject::SetScale(const glm::vec3& scale) {
    if (km::GameObject* obj = m_objShape.Get()) obj->GetTransform().SetLocalScale(scale);
}

// Matches the whole attribute value, not its bits. 48 is listed and stops the projectile, while 4
// lets it through, and so does a mix such as 65 (64 + 1).
bool TargetObject::IsStopArrowMoving() const {
    switch (static_cast<TargetAttribs>(viewAttribute())) {
        case TargetAttribs::ExistAlways:
        case TargetAttribs::ExistByRound:
        case TargetAttribs::DeadNextRound:
        case TargetAttribs::RebornNextRound:
        case TargetAttribs::Limit_Distance_1:
        case TargetAttribs::Limit_Distance_2:
        case TargetAttribs::Limit_Distance_3:
        case TargetAttribs::ShowRandomOne:
        case TargetAttribs::AutoPlay:
            return true;
        default:
            return false;  // IsPenetrative, or a value no single flag has
    }
}

// The origin stands in once the object is gone, so a result of zero does not prove that the target
// is there.
glm::vec3 TargetObject::getWorldPos() const {
    const km::GameObject* obj = m_objShape.Get();
    return obj ? obj->GetTransform().GetPosition() : glm::vec3(0.0f);
}

// An empty name, a missing node or a destroyed object all fall back to the centre; the result is
// null only when the centre is gone as well.
km::Transform* TargetObject::FindNode(std::string_view child_name) const {
    km::GameObject* centre = transCenter.Get();
    km::Transform* fallback = centre ? &centre->GetTransform() : nullptr;
    km::GameObject* obj = m_objShape.Get();
    if (!obj || OrvexUtils::isNullOrEmprty(child_name)) return fallback;
    km::Transform* found = OrvexUtils::FindChild(&obj->GetTransform(), child_name);
    return found ? found : fallback;
}

void TargetObject::FindArrowRoot(std::string_view root_name) {
    // Reset before the search, so a failed one leaves no old root and AttachArrow falls through to
    // the object itself.
    m_transArrowRoot.Reset();
    km::GameObject* obj = m_objShape.Get();
    if (!obj || OrvexUtils::isNullOrEmprty(root_name)) return;
    m_transArrowRoot = NodeNamed(*obj, root_name);
}

// Index 0 is a valid zone, so callers have to test for a negative result and not for zero.
int32_t TargetObject::getScoreIndex(const km::Collider* collider) const {
    if (!collider) return -1;
    auto it = m_dicScoreColliders.find(collider->GetHandleAs<km::Collider>());
    return it == m_dicScoreColliders.end() ? -1 : it->second;
}

// ---- stuck projectiles ----

namespace {
// The spark's blink step and how long it blinks (game time).
constexpr double kSparkStep = 0.1;
constexpr double kSparkTime = 1.3;
}  // namespace

// Picks the projectile's parent in a fixed order: the exploding fruit's own root, the collider
// that was hit, the arrow root, then the target object. If none is there the parent is null.
void TargetObject::AttachArrow(ArrowObject* arrowObj, km::Collider* collider) {
    if (!arrowObj) return;
    // Comes before the collider test, so a fruit with a root takes the projectile even when a
    // collider was hit.
    if (const auto* fruit = dynamic_cast<const ExplodingFruit*>(aniPlayer.Get()))
        if (km::GameObject* root = fruit->attchArrowRoot.Get()) {
            arrowObj->GetTransform().SetParent(&root->GetTransform(), true);
            arrowObj->ChangeChildLayer("Default");
            return;
        }
    km::Transform* parent = nullptr;
    if (collider)
        parent = &collider->GetTransform();
    else if (km::GameObject* root = m_transArrowRoot.Get())
        parent = &root->GetTransform();
    else if (km::GameObject* obj = m_objShape.Get())
        parent = &obj->GetTransform();
    arrowObj->GetTransform().SetParent(parent, true);
    arrowObj->ChangeChildLayer("Default");
}

km::Routine TargetObject::spark(km::Transform* trans) {
    if (!trans) co_return;
    // The object may be destroyed during any wait, so after the first one only this handle is used
    // and `trans` is not touched again.
    const km::Handle<km::GameObject> target = trans->GetGameObject()->GetHandle();
    trans->GetGameObject()->SetActive(true);
    co_await km::NextFrame{};
    const double start = km::Time::GameTime();
    // Shown, then hidden, a step each, until a hidden step ends 1.3 s or more after the start:
    // the spark always ends hidden.
    for (;;) {
        if (km::GameObject* o = target.Get())
            o->SetActive(true);
        else
            co_return;
        co_await km::WaitSeconds{kSparkStep};
        if (km::GameObject* o = target.Get())
            o->SetActive(false);
        else
            co_return;
        co_await km::WaitSeconds{kSparkStep};
        // Tested only after a hidden step. A round takes about 0.2 s, so 1.3 s is passed in the
        // seventh, about 1.4 s after the start.
        if (km::Time::Reached(km::Time::GameTime() - start, kSparkTime)) co_return;
    }
}

// Looks for the spark beside the arrow, among the direct children of its parent, so AttachArrow
// has to have set that parent. Targets that are not real get no spark.
void TargetObject::sparkleOnCollision(ArrowObject* arrow, int /*hitScoreIndex*/) {
    if (!arrow || !isRealTarget) return;
    km::Transform* parent = arrow->GetTransform().GetParent();
    if (!parent) return;
    km::Transform* spark = nullptr;
    for (int i = 0; i < parent->GetChildCount() && !spark; ++i)
        if (parent->GetChild(i)->GetGameObject()->GetName() == "Spark") spark = parent->GetChild(i);
    // The local `spark` hides the method of that name, hence the qualified call. The routine is
    // started on the arrow's object, not on the target's.
    if (spark) km::Routines::Start(arrow->GetGameObject(), TargetObject::spark(spark), "Spark");
}

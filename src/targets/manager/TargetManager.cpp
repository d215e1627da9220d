/*
 * Builds the targets of a match from table rows, files them by round, and answers the round's
 * questions: what to show, what still stands, which target a collider belongs to. In load,
 * smartLoadTree and LoadTree call each other to follow successors and children, and each spawned
 * target ends in Register. Register files one pointer in several lists, but owned_ alone holds
 * ownership, so the other lists can drop a target without freeing it. Successor links and looks
 * come after the rows are loaded, because a successor can only be linked once it exists.
 */
#include "targets/manager/TargetManager.h"

#include <algorithm>
#include <set>

#include "battle/match/RoundTarget.h"
#include "battle/match/ShootMediator.h"
#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resettable.h"
#include "engine/core/Strings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "frame/core/Core.h"
#include "frame/startup/Global.h"
#include "frame/util/OrvexUtils.h"
#include "modes/physicplay/PhysicPlayEnemyCtrl.h"
#include "modes/rooms/BattleRoomManager.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/MissCollider.h"
#include "shooting/tuning/MagicNum.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/small/AutoRotation.h"
#include "targets/looks/TargetRendererGather.h"
#include "targets/manager/RandomGenerator.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"

namespace {

using Type = corvane::TargetController::ObstacleType;
using Monster = Global::MonsterType;

// Handed out by reference, so both Instance overloads can fill or replace the one shared slot in
// place.
std::shared_ptr<TargetManager>& Current() {
    static km::Resettable<std::shared_ptr<TargetManager>> current("TargetManager.Instance",
                                                                  km::ResetLayer::Game);
    return *current;
}

corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

std::optional<int32_t> ParseInt(std::string_view s) {
    return km::ParseInt32(km::TrimBlanks(s));
}

// A target without a controller matches no type here, not even None, while checkRoundTarget and
// CheckRoundEnemy treat a missing controller like None.
bool IsType(const TargetObject& t, Type type) {
    const corvane::TargetController* ctrl = t.targetCtrl.Get();
    return ctrl && ctrl->TcType == type;
}

bool IsRoomMonster(const TargetObject& t) {
    if (!IsType(t, Type::CSMonster)) return false;
    const Monster m = t.monsterType();
    return m == Monster::Enemy || m == Monster::Boss || m == Monster::Zombie || m == Monster::ZombieBoss;
}

bool LetsThrough(const TargetObject& t) {
    return !t.IsStopArrowMoving();
}

// A DieRule the chain acts on.
bool KnownDieRule(int32_t rule) {
    return rule == 0 || rule == 1 || rule == 2 || rule == 4;
}

}  // namespace

// Sets a starting value for the farthest depth, which Register then only raises: from 220, a
// target at depth 180 changes nothing and one at 250 makes it 250. A Time challenge starts at 200
// without looking at the level; without a mediator or challenge the member keeps its initial
// value.
TargetManager::TargetManager(ShootMediator* mediator) : mediator(mediator) {
    const corvane::ChallengeDataDefine* challenge = mediator ? mediator->challenge : nullptr;
    if (!challenge) return;
    if (challenge->ConstraintType == static_cast<int32_t>(Global::Enum_ConstraintType::Time)) {
        maxTargetZ_ = 200.0f;
        return;
    }
    corvane::TableData* tables = Tables();
    const corvane::LevelDefine* level = tables ? tables->GetLevelByID(challenge->ID) : nullptr;
    maxTargetZ_ = level && !level->roundTargetIds.empty() ? 220.0f : 0.0f;
}

TargetManager::~TargetManager() = default;

// The first call makes a manager without a mediator, so the methods that read the mediator have to
// cope with null.
std::shared_ptr<TargetManager> TargetManager::Instance() {
    if (!Current()) Current() = std::make_shared<TargetManager>();
    return Current();
}

// Replaces the current manager on each call. Whoever still holds the earlier shared pointer keeps
// that manager and its targets alive, but later calls of Instance no longer return it.
std::shared_ptr<TargetManager> TargetManager::Instance(ShootMediator* mediator) {
    Current() = std::make_shared<TargetManager>(mediator);
    return Current();
}

// ---- the load ----

void TargetManager::load(int32_t roundFactGroupID, std::string_view markable, IBaseField* field_env,
                         GameType gameType) {
    // Kept for PostProcessTargetReborn, which is given no field of its own.
    mFieldEnv = field_env;
    RandomGenerator random;
    random.Init(5);
    corvane::TableData* tables = Tables();
    if (gameType == GameType::TargetPractice) {
        if (MissCollider* miss = MissCollider::ctorOne()) missColl = miss->GetHandleAs<MissCollider>();
        LoadMarkTargets(markable);
        const corvane::LevelDefine* level = tables ? tables->GetLevelByID(roundFactGroupID) : nullptr;
        const RoundTarget::RoundDict rounds =
            level ? RoundTarget::GetRoundTargetDict(level->roundTargetIds) : RoundTarget::RoundDict{};
        // The group number as text has no comma, so GetTargetIDs takes its single piece and reads
        // nothing from random. Without tables the row list comes back empty, so the loop body
        // never runs with tables null.
        if (auto rows = GetTargetIDs(std::to_string(roundFactGroupID), random, 0)) {
            const bool keyLevel = CheckLevelKey();
            const int32_t fieldId = mediator && mediator->CurPlayer ? mediator->CurPlayer->choosenFieldID : 0;
            const bool keyTaken = keyLevel && corvane::Player::instance().IsGetKey(fieldId);
            for (const corvane::TargetGroupDefine& row : *rows) {
                const corvane::TargetDataDefine* cfg = tables->GetTargetDataByID(row.TargetID);
                if (!cfg || cfg->ResourceName.find("RollDroid") != std::string::npos) continue;
                const int32_t round = RoundTarget::GetRoundByTargetID(cfg->ID, rounds);
                // Once the player holds this field's key, the one row that carries it is left out
                // and the other rows still load. Fields without a key skip this test, since
                // keyTaken is then false.
                if (keyTaken && corvane::Player::instance().GetLevelKey(fieldId) == cfg->ID) continue;
                smartLoadTree(nullptr, *cfg, nullptr, round, markable);
            }
        }
    }
    // Has to follow the row loading: it pairs targets with their successors by searching the
    // complete list.
    postProcessIfLoadFinished(markable, field_env);
    sortRandomTargets();
    if (gameType == GameType::ActualCombat) BattleRoomManager::Instance().MatchPathForEnemy();
    clearAll();
    const GameType matchType = mediator ? mediator->gameType : gameType;
    // The mediator's game type wins over the argument here. The farthest depth is passed on only
    // now, because each Register during the load may have raised it.
    if (matchType == GameType::TargetPractice)
        if (MissCollider* miss = missColl.Get())
            miss->SetEnvs(maxTargetZ_, MagicNum::MISS_TARGET_OFSSET, TargetRoot());
}

// Spawns one row, registers it, then loads the rows named in its Child text beneath it. A failed
// spawn returns null and its children are not loaded, since they would have no father.
TargetObject* TargetManager::LoadTree(TargetObject* father, const corvane::TargetDataDefine& Root,
                                      km::Transform* parentTrans, int32_t round, std::string_view markable) {
    const bool noParent = parentTrans == nullptr;
    if (noParent) parentTrans = TargetRoot();
    km::GameObject* go = nullptr;
    std::unique_ptr<TargetObject> spawned =
        TargetObject::GetTarget(father, round, mediator, Root, parentTrans, markable, this, go);
    if (!spawned) return nullptr;  // the spawn said why
    // The depth is worked out from the parent and not read back from the spawned object: under a
    // given parent at z 60, a TargetPos z of 5 gives 65.
    float depth = parentTrans ? parentTrans->GetPosition().z : 0.0f;
    if (!noParent && Root.TargetPos.size() >= 3) depth += Root.TargetPos[2];
    TargetObject* to = Register(round, std::move(spawned), depth);

    if (OrvexUtils::isNullOrEmprty(Root.Child)) return to;
    // Child and cNode are parallel lists split at '#': with Child "12#15", row 12 goes below the
    // first node named in cNode and row 15 below the second. The index counts pieces and not
    // loaded rows, so a piece that is no number does not shift the nodes of those after it.
    const auto pieces = km::SplitText(Root.Child, '#');
    for (size_t i = 0; i < pieces.size(); ++i) {
        km::Transform* parent = parentTransNode(Root, to, static_cast<int32_t>(i));
        const std::optional<int32_t> id = ParseInt(pieces[i]);
        if (!id) continue;
        corvane::TableData* tables = Tables();
        if (const corvane::TargetDataDefine* row = tables ? tables->GetTargetDataByID(*id) : nullptr)
            smartLoadTree(to, *row, parent, round, markable);
    }
    return to;
}

// Loads a row and then its successors, all into the same round and below the same parent. With row
// 10 (DieRule 1, ReID 11) and row 11 (DieRule 0), both are spawned at once. A ReID without a table
// row ends the chain quietly.
void TargetManager::smartLoadTree(TargetObject* father, const corvane::TargetDataDefine& targetCfg,
                                  km::Transform* parent, int32_t round, std::string_view markable) {
    corvane::TableData* tables = Tables();
    std::set<int32_t> chain;
    const corvane::TargetDataDefine* cfg = &targetCfg;
    while (cfg) {
        chain.insert(cfg->ID);
        LoadTree(father, *cfg, parent, round, markable);
        // The row itself is already spawned at this point; an unknown rule only ends the chain.
        if (!KnownDieRule(cfg->DieRule)) {
            km::Log::Warningf("TargetManager: TargetData row {} has DieRule {}, taken as 0 (no successor)",
                              cfg->ID, cfg->DieRule);
            return;
        }
        // Rule 4 also ends the chain here, so its successor is not spawned ahead of time.
        if (cfg->DieRule != 1 && cfg->DieRule != 2) return;
        // Without this check, rows that name each other would spawn targets forever. If 10 leads
        // to 11 and 11 back to 10, each is spawned once and the chain stops at 11. A row that
        // names itself stops the same way.
        if (chain.contains(cfg->ReID)) {
            km::Log::Errorf(
                "TargetManager: the successor chain of TargetData row {} comes back to row {}; it stops "
                "at row {}",
                targetCfg.ID, cfg->ReID, cfg->ID);
            return;
        }
        cfg = tables ? tables->GetTargetDataByID(cfg->ReID) : nullptr;
    }
}

// Only the largest listed distance decides what is spawned: "30|70" before the '@' loads rows 30,
// -30, 50, -50, 70 and -70 where the table has them. ApplyLooks later greys the ones whose
// distance is not asked for. Without an '@' the whole text is read as distances. These targets are
// filed under round -1, apart from the rounds that count from 0.
void TargetManager::LoadMarkTargets(std::string_view markable) {
    if (OrvexUtils::isNullOrEmprty(markable)) return;
    const std::string_view distances = markable.substr(0, markable.find('@'));
    int32_t maxD = 0;
    for (std::string_view piece : km::SplitText(distances, '|')) {
        const std::optional<int32_t> d = ParseInt(piece);
        if (!d) {
            km::Log::Errorf(
                "TargetManager: distance \"{}\" of the mark text \"{}\" is not an integer; skipped", piece,
                markable);
            continue;
        }
        maxD = std::max(maxD, *d);
    }
    corvane::TableData* tables = Tables();
    if (!tables) return;
    for (int32_t d = 30; d <= maxD; d += 20)
        for (const int32_t id : {d, -d})
            if (const corvane::TargetDataDefine* row = tables->GetTargetDataByID(id))
                LoadTree(nullptr, *row, nullptr, -1, markable);
}

// Picks one group from a comma-separated text and copies its rows. With "3,4,5" and a drawn value
// of 0.6, floor(0.6 * 3) = 1 selects "4"; the same index gives the same pick until the generator
// is filled again. No value means that the text is empty or the chosen piece is no number, while
// an empty list means that no row belongs to the group.
std::optional<std::vector<corvane::TargetGroupDefine>> TargetManager::GetTargetIDs(
    std::string_view strGroupId, RandomGenerator& random_gen, int32_t index) const {
    if (strGroupId.empty()) return std::nullopt;
    const auto pieces = km::SplitText(strGroupId, ',');
    const std::string_view piece =
        pieces.size() == 1
            ? pieces[0]
            : pieces[static_cast<size_t>(random_gen.GetRange(index, 0, static_cast<int32_t>(pieces.size())))];
    const std::optional<int32_t> group = ParseInt(piece);
    if (!group) return std::nullopt;
    std::vector<corvane::TargetGroupDefine> out;
    if (const corvane::TableData* tables = Tables())
        for (const corvane::TargetGroupDefine& row : tables->TargetGroup)
            if (row.GroupID == *group) out.push_back(row);
    return out;
}

// Decides by the last digit of the field ID: 21, 34 and 47 are key levels, 25 is not.
bool TargetManager::CheckLevelKey() const {
    if (!mediator || !mediator->CurPlayer) return false;
    const int32_t rest = mediator->CurPlayer->choosenFieldID % 10;
    return rest == 1 || rest == 4 || rest == 7;
}

// Falls back to the target root when there are fewer node names than children or the named node is
// not found, so a child is still placed. The result is null if there is no root either, which
// LoadTree takes as no parent.
km::Transform* TargetManager::parentTransNode(const corvane::TargetDataDefine& curTarget, TargetObject* to,
                                              int32_t i) const {
    if (!OrvexUtils::isNullOrEmprty(curTarget.cNode) && to) {
        const auto names = km::SplitText(curTarget.cNode, '#');
        if (i >= 0 && static_cast<size_t>(i) < names.size())
            if (km::Transform* node = to->FindNode(names[static_cast<size_t>(i)])) return node;
    }
    return TargetRoot();
}

void TargetManager::postProcessIfLoadFinished(std::string_view markable, IBaseField* field_env) {
    const float groundHeight = GetGroundHeight();
    const size_t count = targets.size();
    for (size_t i = 0; i < count; ++i) {
        TargetObject* to = targets[i];
        ApplyLooks(*to, markable, field_env, groundHeight);
        if (!to->hasNextObjCreateImmediately()) continue;
        for (TargetObject* next : targets) {
            // Each successor is claimed by one predecessor only. If two targets of row 10 both
            // name row 11 and row 11 was spawned twice, the first takes the first copy and the
            // second takes the next, because prevTarObj is then already set.
            if (next == to || next->prevTarObj || next->m_targetData.ID != to->m_targetData.ReID) continue;
            to->nextTarObj = next;
            next->prevTarObj = to;
            // The successor already exists, so it is moved away from the field while its
            // predecessor is the one in play.
            next->SetPos(0.0f, -50.0f, -50.0f, true);
            break;
        }
    }
}

// Shuffles each round's random list by drawing entries from a copy until none is left, so every
// target stays in the list exactly once. showRoundTarget later steps through this order.
void TargetManager::sortRandomTargets() {
    mCurRandomIdx = 0;
    for (auto& [round, list] : roundRandomTargets) {
        TargetList rest = list;
        list.clear();
        while (!rest.empty()) {
            const int pick = km::Random::Global().Range(0, static_cast<int>(rest.size()));
            list.push_back(rest[static_cast<size_t>(pick)]);
            rest.erase(rest.begin() + pick);
        }
    }
}

float TargetManager::GetGroundHeight() const {
    if (!mediator || !mediator->CurPlayer) return 0.0f;
    corvane::TableData* tables = Tables();
    const corvane::LevelDefine* level =
        tables ? tables->GetLevelByID(mediator->CurPlayer->choosenFieldID) : nullptr;
    return level ? level->shadowPlane : 0.0f;
}

void TargetManager::PostProcessTargetReborn(TargetObject* specTo, std::string_view markable) {
    // Needs the field that load stored; without it, or without a renderer gather, the reborn
    // target keeps the looks it has.
    if (!specTo || !specTo->customerRenderer() || !mFieldEnv) return;
    ApplyLooks(*specTo, markable, mFieldEnv, GetGroundHeight());
}

void TargetManager::ApplyLooks(TargetObject& to, std::string_view markable, IBaseField* field_env,
                               float groundHeight) const {
    TargetRendererGather* gather = to.customerRenderer();
    if (!gather) return;
    // Without hardware information the shadow tier falls back to disabled.
    const Shadow_Feature tier =
        QelCore::Core::hardware ? QelCore::Core::hardware->s_feature() : Shadow_Feature::Disable_Shadow;
    gather->ApplyShadow(tier, field_env, to.getWorldPos().y, groundHeight);
    // Only distance marks whose distance is not named in the mark text go on to be greyed.
    if (!to.isDistanceMark || to.theSpecDistance(markable)) return;
    for (const km::Handle<km::Renderer>& handle : gather->Renderers) {
        km::Renderer* renderer = handle.Get();
        km::Material* mat = renderer ? renderer->GetMaterial() : nullptr;
        if (!mat) continue;
        // The two keywords are switched as a pair, so the material does not have both set at once.
        mat->DisableKeyword("GRAY_OFF");
        mat->EnableKeyword("GRAY_ON");
    }
}

// Takes the target out of the lists but not out of owned_, so pointers such as nextTarObj still
// point to a live object. The round has to be the one that lists the target now, which
// ResetRoundTargets may have changed; with another round its pointer stays in the real round's
// list.
void TargetManager::RemoveTree(int32_t round, TargetObject* to) {
    auto it = std::find(targets.begin(), targets.end(), to);
    if (it == targets.end()) return;
    targets.erase(it);
    for (auto* lists : {&roundTargets, &roundRandomTargets}) {
        auto entry = lists->find(round);
        if (entry == lists->end()) continue;
        auto& list = entry->second;
        list.erase(std::remove(list.begin(), list.end(), to), list.end());
    }
}

TargetObject* TargetManager::AddTarget(int32_t round, std::unique_ptr<TargetObject> target) {
    // Negative rounds are refused because -1 is used for the distance marks. A refused target is
    // destroyed on return, since this function owns it.
    if (round < 0 || !target) {
        km::Log::Errorf("TargetManager.AddTarget: no target or round {} below 0", round);
        return nullptr;
    }
    const float depth = target->getWorldPos().z;
    return Register(round, std::move(target), depth);
}

TargetObject* TargetManager::Register(int32_t round, std::unique_ptr<TargetObject> target, float depth) {
    TargetObject* to = target.get();
    to->mTargetMgr = this;
    owned_.push_back(std::move(target));
    roundTargets[round].push_back(to);
    // This creates the round's random list even if nothing goes into it, which is why
    // showRoundTarget also tests for an empty one.
    TargetList& random = roundRandomTargets[round];
    if (TargetAttriExt::check(to->m_targetData.Attrib, TargetAttribs::ShowRandomOne)) random.push_back(to);
    targets.push_back(to);
    maxTargetZ_ = std::max(maxTargetZ_, depth);
    // Zero stands for no nearest depth yet. Real targets at 40, 30 and 60 give 40, then 30, then
    // still 30. The farthest depth above counts every registered target, real or not.
    if (to->isRealTarget && (depth < minTargetZ_ || minTargetZ_ == 0.0f)) minTargetZ_ = depth;
    return to;
}

// Null when any link from the mediator through its view to the root object is absent.
km::Transform* TargetManager::TargetRoot() const {
    BaseShootView* view = mediator ? mediator->baseView.Get() : nullptr;
    km::GameObject* root = view ? view->transTarget.Get() : nullptr;
    return root ? &root->GetTransform() : nullptr;
}

// Looks a round up without creating it, unlike roundTargets[round]. The round checks read null as
// nothing left to do, and the finders read it as nothing found.
const TargetManager::TargetList* TargetManager::Round(int32_t round) const {
    auto it = roundTargets.find(round);
    return it == roundTargets.end() ? nullptr : &it->second;
}

// ---- showing and round state ----

void TargetManager::showRoundTarget(int32_t round) {
    if (roundTargets.contains(round)) {
        TargetList deadAtStart;
        // Activation may spawn children into this round: walk a copy.
        const TargetList list = roundTargets[round];
        for (TargetObject* t : list) {
            // Noted before Activate runs, so the removal below depends on the state at the start
            // and not on what activation does to it.
            if (t->IsDead) deadAtStart.push_back(t);
            t->Activate();
        }
        // Targets with DieRule 4 that were already dead leave the round here. Until then
        // checkRoundTarget counts them as unfinished if they name a successor.
        for (auto it = deadAtStart.rbegin(); it != deadAtStart.rend(); ++it)
            if ((*it)->m_targetData.DieRule == 4) RemoveTree(round, *it);
    }
    auto random = roundRandomTargets.find(round);
    if (random == roundRandomTargets.end() || random->second.empty()) return;
    const TargetList& list = random->second;
    // One position serves all rounds, and the modulo fits it to this list: coming from 4 with
    // three entries, 5 % 3 = 2 is chosen. A list of one entry gives 0, so nobody waits.
    mCurRandomIdx = (mCurRandomIdx + 1) % static_cast<int32_t>(list.size());
    // Has to come after the activation above, because the random targets are in the round's full
    // list too and were activated with it.
    for (size_t i = 0; i < list.size(); ++i)
        if (static_cast<int32_t>(i) != mCurRandomIdx) list[i]->Wait();
}

void TargetManager::ActiveCoadjutress(int32_t round) {
    if (round != 0) return;
    if (const TargetList* list = Round(0))
        for (TargetObject* t : *list)
            if (IsType(*t, Type::Woman)) {
                t->Activate();
                return;
            }
}

bool TargetManager::checkRoundTarget(int32_t round) const {
    const TargetList* list = Round(round);
    if (!list) return true;
    // The round is finished when no real target of type None or CSMonster, or without a
    // controller, is left standing. Other types are obstacles and do not hold it open.
    for (const TargetObject* t : *list) {
        if (!t->isRealTarget) continue;
        const corvane::TargetController* ctrl = t->targetCtrl.Get();
        if (ctrl && ctrl->TcType != Type::None && ctrl->TcType != Type::CSMonster) continue;
        // A dead target that is to be replaced still holds the round open: with DieRule 4 and ReID
        // 12 the answer stays false while it is in the list.
        const bool replaced = t->m_targetData.DieRule == 4 && t->m_targetData.ReID > 0;
        if (!t->IsDead || replaced) return false;
    }
    return true;
}

bool TargetManager::CheckRoundEnemy(int32_t round) const {
    const TargetList* list = Round(round);
    if (!list) return true;
    for (const TargetObject* t : *list) {
        if (t->IsDead || !t->isRealTarget) continue;
        const corvane::TargetController* ctrl = t->targetCtrl.Get();
        if (ctrl && ctrl->TcType != Type::None) continue;
        const TargetData* shape = t->m_shape.Get();
        AnimationPlayer* behaviour = shape ? shape->shape.aniPlayer.Get() : nullptr;
        // The cast gives null for a missing behaviour as well as for one of another class, so only
        // live targets driven by this controller keep the round open.
        if (dynamic_cast<PhysicPlayEnemyCtrl*>(behaviour)) return false;
    }
    return true;
}

// Bullets still in play hold the round open just as living monsters do.
bool TargetManager::CheckAllMonsterAndBullets(int32_t round) const {
    const TargetList* list = Round(round);
    if (!list) return true;
    for (const TargetObject* t : *list)
        if (!t->IsDead && (IsRoomMonster(*t) || IsType(*t, Type::CSMonsterBullet))) return false;
    return true;
}

void TargetManager::ResetRoundTargets(int32_t round) {
    if (!roundTargets.contains(round)) {
        km::Log::Errorf("ResetRoundTargets round not find:{}", round);
        return;
    }
    if (round <= 0) return;
    // Moves the survivors of all earlier rounds into this one and leaves the dead where they were.
    // For round 2, with A dead and B alive in round 0 and C alive in round 1, round 2 gains B and
    // C while round 0 keeps A.
    for (int32_t r = 0; r < round; ++r) {
        TargetList dead;
        const TargetList earlier = GetRoundTargets(r);
        for (TargetObject* t : earlier) {
            if (t->IsDead)
                dead.push_back(t);
            else
                roundTargets[round].push_back(t);
        }
        // Also creates an empty entry for an earlier round that had none.
        roundTargets[r] = std::move(dead);
    }
}

void TargetManager::KillPhysicPlayTargetByRound(int32_t round) {
    if (const TargetList* list = Round(round))
        for (TargetObject* t : *list)
            if (!t->IsDead && t->m_objShape.Get()) t->DestroyTarget(false);
}

// ---- colliders ----

void TargetManager::roundCollision(int32_t round, bool open) {
    // This call only opens colliders: false leaves them as they are, while
    // roundInteractiveCollision passes both states on.
    if (!open) return;
    if (const TargetList* list = Round(round))
        for (TargetObject* t : *list)
            t->ActivateCollider(true);
}

// Touches only the targets that do not stop an arrow, so the others keep their collider state.
void TargetManager::roundInteractiveCollision(int32_t round, bool open) {
    if (const TargetList* list = Round(round))
        for (TargetObject* t : *list)
            if (LetsThrough(*t)) t->ActivateCollider(open);
}

bool TargetManager::isInteractive(int32_t round) const {
    const TargetList* list = Round(round);
    return list &&
           std::any_of(list->begin(), list->end(), [](const TargetObject* t) { return LetsThrough(*t); });
}

// ---- clips and timers ----

void TargetManager::StopRoundAnim(int32_t round) {
    if (const TargetList* list = Round(round))
        for (TargetObject* t : *list)
            if (!t->IsDead) t->StopAnimation();
}

void TargetManager::PauseRoundAnim(int32_t round) {
    if (const TargetList* list = Round(round))
        for (TargetObject* t : *list)
            if (!t->IsDead) t->PauseAnimation();
}

void TargetManager::ChangeRoundAnimSpeed(int32_t round, float ratio) {
    if (const TargetList* list = Round(round))
        for (TargetObject* t : *list)
            if (!t->IsDead) t->ChangeAnimationSpeed(ratio);
}

// Limited to living real targets, so obstacles and props keep their delay.
void TargetManager::SetDestroyDelay(int32_t round) {
    if (const TargetList* list = Round(round))
        for (TargetObject* t : *list)
            if (!t->IsDead && t->isRealTarget) t->ChangeDestoryDelay();
}

void TargetManager::OnPauseOrStart(int32_t round, float pauseFactor) {
    const TargetList* list = Round(round);
    if (!list) return;
    for (TargetObject* t : *list) {
        if (t->IsDead) continue;
        t->SetAniPauseOrStart(pauseFactor);
        corvane::TargetController* ctrl = t->targetCtrl.Get();
        // Everything living has its clip paused or resumed above; the steps below are for real
        // targets with a controller.
        if (!t->isRealTarget || !ctrl) continue;
        ctrl->destoryTimerEnable = false;
        const TargetData* shape = t->m_shape.Get();
        if (ctrl->TcType == Type::Woman && shape)
            if (AnimationPlayer* behaviour = shape->shape.aniPlayer.Get())
                behaviour->PauseAnimation(pauseFactor);
    }
}

// Walks the full list and not one round, so living targets of later rounds and the distance marks
// play it too.
void TargetManager::PlayFlashAni() {
    for (TargetObject* t : targets)
        if (!t->IsDead) t->PlayFlashAni();
}

// ---- finders ----

TargetObject* TargetManager::foundTarget(int32_t round, const km::Collider* col) const {
    // Only the given round is searched, and the first target in list order that has the collider
    // wins.
    if (const TargetList* list = Round(round))
        for (TargetObject* t : *list)
            if (t->FindCollider(col)) return t;
    return nullptr;
}

// Several targets may share an ID when a row is spawned more than once; the first in list order is
// returned, dead or alive.
TargetObject* TargetManager::FindObject(int32_t round, int32_t id) const {
    if (const TargetList* list = Round(round))
        for (TargetObject* t : *list)
            if (t->ID() == id) return t;
    return nullptr;
}

TargetManager::TargetList& TargetManager::GetRoundTargets(int32_t round) {
    auto it = roundTargets.find(round);
    if (it != roundTargets.end()) return it->second;
    // An unknown round gets this one shared list, emptied on each call. Anything added to it is
    // not filed under the round, and references obtained for two unknown rounds are the same list.
    static TargetList fresh;
    fresh.clear();
    return fresh;
}

TargetManager::TargetList TargetManager::foundRealTarget(int32_t round) const {
    TargetList out;
    foundRealTarget(round, out);
    return out;
}

void TargetManager::foundRealTarget(int32_t round, TargetList& out) const {
    // The caller's list is emptied first, so it can be reused from call to call without old
    // entries staying in.
    out.clear();
    if (const TargetList* list = Round(round))
        for (TargetObject* t : *list)
            if (t->isRealTarget && !t->IsDead) out.push_back(t);
}

TargetManager::TargetList TargetManager::FoundPromptTarget(int32_t round) const {
    TargetList out;
    if (const TargetList* list = Round(round))
        for (TargetObject* t : *list) {
            const corvane::TargetController* ctrl = t->targetCtrl.Get();
            if (ctrl && ctrl->promptType != corvane::TargetController::TargetPromptType::None)
                out.push_back(t);
        }
    return out;
}

// Uses the type test by which checkRoundTarget passes over a target, so what is listed here does
// not hold a round open. Dead obstacles are included.
TargetManager::TargetList TargetManager::FoundObstacleTarget(int32_t round) const {
    TargetList out;
    if (const TargetList* list = Round(round))
        for (TargetObject* t : *list) {
            const corvane::TargetController* ctrl = t->targetCtrl.Get();
            if (ctrl && ctrl->TcType != Type::None && ctrl->TcType != Type::CSMonster) out.push_back(t);
        }
    return out;
}

// Collects over rounds 0 to maxRound inclusive, dead monsters too, and leaves out round -1. A
// negative maxRound gives an empty list. GetRemainEnemyList adds the test for the living.
TargetManager::TargetList TargetManager::FoundCurRoomEnemys(int32_t maxRound) const {
    TargetList out;
    for (int32_t r = 0; r <= maxRound; ++r)
        if (const TargetList* list = Round(r))
            for (TargetObject* t : *list)
                if (IsRoomMonster(*t)) out.push_back(t);
    return out;
}

TargetManager::TargetList TargetManager::FoundCurRoomBoss(int32_t maxRound) const {
    TargetList out;
    for (TargetObject* t : FoundCurRoomEnemys(maxRound))
        if (t->monsterType() == Monster::Boss) out.push_back(t);
    return out;
}

// Counts the living over all rounds up to and including this one, not in this round alone.
int32_t TargetManager::GetRemainEnemys(int32_t round) const {
    return static_cast<int32_t>(GetRemainEnemyList(round).size());
}

int32_t TargetManager::GetRemainBoss(int32_t round) const {
    int32_t n = 0;
    for (const TargetObject* t : GetRemainEnemyList(round))
        if (t->monsterType() == Monster::Boss) ++n;
    return n;
}

TargetManager::TargetList TargetManager::GetRemainEnemyList(int32_t round) const {
    TargetList out;
    for (TargetObject* t : FoundCurRoomEnemys(round))
        if (!t->IsDead) out.push_back(t);
    return out;
}

// ---- clean-up ----

void TargetManager::DestroyAllMonster() {
    // Only the scene objects go; the TargetObject entries stay in the lists and in owned_.
    for (TargetObject* t : targets) {
        if (!IsType(*t, Type::CSMonster) && !IsType(*t, Type::CSMonsterBullet)) continue;
        if (km::GameObject* obj = t->m_objShape.Get()) {
            // Switched off first, so it is inactive however soon Destroy takes effect.
            obj->SetActive(false);
            km::GameObject::Destroy(obj);
        }
    }
}

void TargetManager::DestroyAllBuild() {
    if (km::GameObject* build = km::GameObject::Find("RoomBuildList"))
        km::GameObject::DestroyImmediate(build);
}

// The monsters and the targets' own clean-up come first because both walk the targets list, which
// is emptied afterwards. The TargetObjects themselves stay in owned_, so pointers to them outlive
// this call.
void TargetManager::ClearAll() {
    DestroyAllMonster();
    for (TargetObject* t : targets)
        t->ClearAll();
    targets.clear();
    roundTargets.clear();
    DestroyAllBuild();
    dicCurrTargrts.clear();
    if (crownTargetsDic) crownTargetsDic->clear();
}

// ---- dropped pick-ups ----

void TargetManager::AddDropItem(AutoRotation* item) {
    // Stored as a handle and not as a plain pointer, so PickUpItem can pass over an item that is
    // gone by then.
    if (item) dropItems.push_back(item->GetHandleAs<AutoRotation>());
}

void TargetManager::PickUpItem() {
    // The list is moved out before the walk, so a PickUp that adds or removes drop items cannot
    // disturb the loop. Items added meanwhile wait for the next call.
    const std::vector<km::Handle<AutoRotation>> items = std::move(dropItems);
    dropItems.clear();
    for (const auto& h : items)
        if (AutoRotation* item = h.Get()) item->PickUp();
}

void TargetManager::RemoveDropItem(const AutoRotation* item) {
    // A null item would otherwise match the first handle whose object is gone, and that entry
    // would be erased.
    if (!item) return;
    const auto it = std::find_if(dropItems.begin(), dropItems.end(),
                                 [item](const km::Handle<AutoRotation>& h) { return h.Get() == item; });
    if (it != dropItems.end()) dropItems.erase(it);
}

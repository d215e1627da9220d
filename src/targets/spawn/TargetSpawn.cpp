// The spawn of a target from its TargetData row (TargetObject::GetTarget and the steps it
// shares with activation).

#include <charconv>
#include <optional>
#include <system_error>

#include "battle/match/ShootMediator.h"
#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Strings.h"
#include "engine/res/AnimAssets.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/util/OrvexUtils.h"
#include "shooting/player/PlayerInfo.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/TargetExplodEffect.h"
#include "targets/lifebars/RoleHaemalStrandCtrl.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"
#include "targets/spawn/TargetResource.h"
#include "tools/CameraMoveController.h"

namespace {

using Qel::Loader::ResCacheMode;
using Qel::Loader::ResLoaderMgr;

constexpr std::string_view kClipFolder = "Prefabs/AnimationClips/";
// The same folder as TargetResource::kOverrideFolder: override controllers are found here by name,
// a row's own controller by its ID.
constexpr std::string_view kAnimatorFolder = "Animators/";

// Callers narrow the result with dynamic_pointer_cast, so a missing asset and one of another kind
// both reach them as null.
km::AssetRef LoadBuiltIn(const std::string& path) {
    return ResLoaderMgr::Instance().Load(path, "", ResCacheMode::No_Cache | ResCacheMode::Template);
}

// The whole trimmed text must be one number: " 1.5 " gives 1.5, while "1.5m", "+2" and an empty
// text give nullopt.
std::optional<float> ParseFloat(std::string_view s) {
    s = km::TrimBlanks(s);
    float value = 0.0f;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (s.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A distance sign moves to the lateral offset and height of the level's mark text
// ("marks@lateral@height"): to the side of the row's x (left for x 0 or less).
void PlaceSign(km::GameObject& obj, std::string_view markable, int32_t rowId) {
    // Text without an "@" carries no placement, so the sign keeps its row position without a log
    // line. The marks in parts[0] are not read here.
    const auto parts = km::SplitText(markable, '@');
    if (parts.size() < 2) return;
    const std::optional<float> lateral = ParseFloat(parts[1]);
    const std::optional<float> height = parts.size() == 3 ? ParseFloat(parts[2]) : std::optional<float>(0.0f);
    if (!lateral || !height) {
        km::Log::Errorf(
            "TargetObject.GetTarget: distance mark \"{}\" has no lateral offset and height "
            "as numbers; sign {} stays at its row position",
            markable, rowId);
        return;
    }
    km::Transform& t = obj.GetTransform();
    const glm::vec3 at = t.GetLocalPosition();
    t.SetLocalPosition(glm::vec3(at.x > 0.0f ? *lateral : -*lateral, *height, at.z));
}

}  // namespace

// Builds one target in a fixed order: resolve and load the template, instantiate it, fill the
// TargetObject, attach behaviour, clips and animator, then place it. The caller owns the returned
// target, while `go` is only a pointer to its scene object. Both are null when the template can't
// be resolved, loaded or instantiated; later lookups that fail just leave their part out.
std::unique_ptr<TargetObject> TargetObject::GetTarget(TargetObject* father, int32_t round,
                                                      ShootMediator* mediator,
                                                      const corvane::TargetDataDefine& targetCfg,
                                                      km::Transform* parent, std::string_view markable,
                                                      TargetManager* targetMgr, km::GameObject*& go) {
    // Cleared first so that every early return hands the caller a null object along with the null
    // target.
    go = nullptr;
    const TargetResource resource = TargetResource::Resolve(targetCfg.ResourceName);
    if (resource.templatePath.empty()) return nullptr;  // the resolver said why
    auto tmpl = std::dynamic_pointer_cast<const km::Template>(LoadBuiltIn(resource.templatePath));
    if (!tmpl) {
        km::Log::Errorf(
            "TargetObject.GetTarget: no template \"{}\" for TargetData row {}; the row is skipped",
            resource.templatePath, targetCfg.ID);
        return nullptr;
    }
    km::GameObject* obj = km::Instantiate(*tmpl, parent);
    if (!obj) return nullptr;  // Instantiate logged it
    go = obj;

    auto target = std::make_unique<TargetObject>();
    const corvane::LevelDefine* level = FieldLevel(mediator);
    // One empty list stands in for both of the level's lists when there is no level; being static,
    // it outlives the call.
    static const std::vector<std::string> kNone;
    // InitInfo has to run before the steps below, which read the life, the shape and the control
    // handles of a target that was only just constructed.
    target->InitInfo(targetCfg, obj, targetMgr, 0, level ? level->openRigiBody : kNone,
                     level ? level->moveRigiBody : kNone);
    // Held for the class, not for this target: spawns from a living target pass the last text
    // stored here on to the registry.
    mMarkable() = std::string(markable);
    if (RoleHaemalStrandCtrl* bar = target->roleHaemalStrandCtrl.Get()) bar->Init(target->Life());
    if (target->targetCtrl)
        target->InitData();
    else
        target->InitData(mediator);
    target->FatherObj = father;

    TargetData* shape = target->m_shape.Get();
    if (AnimationPlayer* behaviour = shape ? shape->shape.aniPlayer.Get() : nullptr) {
        target->aniPlayer = behaviour->GetHandleAs<AnimationPlayer>();
        // A raw back pointer. It stays valid when the unique_ptr is moved to the caller, but only
        // for as long as the target itself lives.
        behaviour->targetObj = target.get();
        // A figure takes its animation set: the override controller "Animators/<override>".
        if (auto* figure = dynamic_cast<TargetExplodEffect*>(behaviour);
            figure && !resource.overrideName.empty())
            if (auto set = std::dynamic_pointer_cast<const km::OverrideControllerAsset>(
                    LoadBuiltIn(std::string(TargetResource::kOverrideFolder) + resource.overrideName)))
                figure->SetTargetOverrideAnim(set->Override(), resource.animType);
    }

    km::Transform& t = obj->GetTransform();
    t.SetParent(parent, false);
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Scale is set here because PlaceByRow, which runs later, writes only position and rotation.
    t.SetLocalScale(glm::vec3(targetCfg.Scale));

    const std::string_view hitClip = targetCfg.Hit;
    // The suffix is a flag inside the clip name and is not cut off: "hit_wait" sets the flag and
    // is also the name the clip is loaded by.
    target->bWaitWhenHited = hitClip.ends_with("_wait");
    target->m_aniEventCtrl = {};
    if (km::ClipPlayer* ctrl = target->findAnimationClip(shape ? shape->shape.EventNodeName.Get() : nullptr,
                                                         targetCfg.CtrlAniFileName, targetMgr, ""))
        target->m_aniEventCtrl = ctrl->GetHandleAs<km::ClipPlayer>();
    km::GameObject* hitNode = shape ? shape->shape.HitDeathNode.Get() : nullptr;
    km::ClipPlayer* hitDeath = target->findAnimationClip(hitNode, targetCfg.Hit, targetMgr, "hit");
    // Called even when the first call found a player: both work on the same node, so this one adds
    // the "death" clip beside "hit" on that player.
    km::ClipPlayer* death = target->findAnimationClip(hitNode, targetCfg.Death, targetMgr, "death");
    if (!hitDeath) hitDeath = death;
    if (hitDeath) {
        target->m_aniHitDeath = hitDeath->GetHandleAs<km::ClipPlayer>();
        // Read before PlaceByRow moves the root object.
        target->hitOriginal = hitDeath->GetTransform().GetLocalPosition();
    }
    target->FindArrowRoot("root");
    // A new target stays hidden until it is activated or shown by its spawner; distance signs are
    // the exception below.
    obj->SetActive(false);

    target->PlaceByRow(level ? level->fov : 0);
    // Must follow PlaceByRow, since PlaceSign takes the side from the row's x and keeps the row's
    // z.
    if (target->isDistanceMark) {
        PlaceSign(*obj, markable, targetCfg.ID);
        obj->SetActive(true);
    }

    // Row 12 looks for "Animators/12". The controller is optional: without one nothing is logged
    // and no Animator is added.
    const std::string controllerPath = std::string(kAnimatorFolder) + std::to_string(targetCfg.ID);
    if (auto controller = std::dynamic_pointer_cast<const km::ControllerAsset>(LoadBuiltIn(controllerPath))) {
        km::Animator* animator = obj->GetComponent<km::Animator>();
        if (!animator) animator = obj->AddComponent<km::Animator>();
        if (animator) {
            animator->SetController(controller->Controller());
            target->animator = animator->GetHandleAs<km::Animator>();
        }
    }
    return target;
}

// Null when the match, its player, the tables or the level row is missing; GetTarget then goes on
// with empty body lists and a field of view of 0.
const corvane::LevelDefine* TargetObject::FieldLevel(const ShootMediator* mediator) {
    if (!mediator || !mediator->CurPlayer) return nullptr;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    return tables ? tables->GetLevelByID(mediator->CurPlayer->choosenFieldID) : nullptr;
}

// Returns the node's clip player, adding one if needed, and tries to load the named clip into it.
// The player comes back even when the name is empty or the clip does not load, so a non-null
// result does not prove that the clip is there.
km::ClipPlayer* TargetObject::findAnimationClip(km::GameObject* anim_node, std::string_view anim_name,
                                                TargetManager* targetMgr, std::string_view anim_aliasName) {
    if (!anim_node) return nullptr;
    km::ClipPlayer* player = anim_node->GetComponent<km::ClipPlayer>();
    if (!player) {
        player = anim_node->AddComponent<km::ClipPlayer>();
        if (!player) return nullptr;
        // Only a player added here has automatic play turned off; one that came with the template
        // keeps its setting.
        player->SetPlayAutomatically(false);
    }
    if (OrvexUtils::isNullOrEmprty(anim_name)) return player;
    const std::string path = std::string(kClipFolder) + std::string(anim_name);
    auto clipAsset = std::dynamic_pointer_cast<const km::ClipAsset>(LoadBuiltIn(path));
    if (!clipAsset || !clipAsset->Clip()) return player;
    const km::ClipRef& clip = clipAsset->Clip();
    // Keyed by the table's clip name, not by the alias, so a length is looked up with the row's
    // text and not with "hit" or "death".
    _animDurations()[std::string(anim_name)] = clip->Length();
    player->AddClip(clip, anim_aliasName.empty() ? std::string_view(clip->Name()) : anim_aliasName);
    // GetTarget passes an empty alias only for the control clip, so hit and death clips never
    // become the automatic one.
    if (m_targetData.Attrib == static_cast<int32_t>(TargetAttribs::AutoPlay) && anim_aliasName.empty()) {
        player->SetClip(clip);
        player->SetPlayAutomatically(true);
    }
    return player;
}

// Puts the object at its row's position and rotation; a list without exactly three numbers counts
// as zero position or no rotation.
void TargetObject::PlaceByRow(int32_t fov) {
    km::GameObject* obj = m_objShape.Get();
    if (!obj) return;
    km::Transform& t = obj->GetTransform();
    const std::vector<float>& pos = m_targetData.TargetPos;
    const float aspect = CameraMoveController::GetAspectFromFov(static_cast<float>(fov));
    // Only depth is scaled by the aspect: row position (1, 2, 10) with an aspect of 1.5 gives (1,
    // 2, 15).
    t.SetLocalPosition(pos.size() == 3 ? glm::vec3(pos[0], pos[1], pos[2] * aspect) : glm::vec3(0.0f));
    const std::vector<float>& rot = m_targetData.TargetRot;
    t.SetLocalRotation(rot.size() == 3 ? km::math::Euler(glm::vec3(rot[0], rot[1], rot[2]))
                                       : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// The loading road of a battle: the field, the rig parts, the shooting scene, and around them
// the loading curtain's notifications and the level carousel.
#include <memory>
#include <string>

#include "battle/StaticObjectManager.h"
#include "battle/loader/LoaderState.h"
#include "battle/root/LevelHelper.h"
#include "data/tables/DataManager.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "frame/async/CoroutineProvider.h"
#include "frame/core/Core.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "frame/util/OrvexUtils.h"
#include "menu/LevelSelecter.h"
#include "ui/PrventMultipleCall.h"

namespace {

using battleloader::LoadToken;
using battleloader::St;
using Qel::Loader::ResCacheMode;
using Qel::Loader::ResLoaderMgr;

// Takes one battle request from field to finished shooting scene in a coroutine, stage by stage:
// LoadFieldBeforeJumpScene awaits LoadField, starts the rig parts that are not yet held, then
// loads the scene template, whose callback calls LoadShootScene. The load callbacks do not resume
// the coroutine; they set a shared flag or fill a held slot, and the road polls for that once a
// frame against a timeout. The shared LoadToken ties callbacks to their road, so a late template
// or bundle is dropped. Parts must be held before the scene is requested, because the assembly
// reads them from the loader state.
constexpr ResCacheMode kTemplateMode = ResCacheMode::No_Cache | ResCacheMode::Template;
constexpr const char* kUnPack = "UnPack/";
constexpr const char* kBundleFolder = "BG/";

// Callers wrap text bodies in std::string: a bare literal would sit in the std::any as a const
// char*, and a cast to std::string would then fail.
void Send(const char* name, std::any body = {}, const std::string& type = {}) {
    OrvexFacade::Instance().SendNotification(name, std::move(body), type);
}
void Progress(float value) {
    Send(Notify::kLoadProgress, value);
}

std::string ActiveSceneName() {
    km::Scene* s = km::SceneManager::GetActiveScene();
    return s ? s->GetName() : std::string();
}

// The field, the parts and the shooting scene each pass a start of their own, so the limit holds
// per stage and not for the whole road.
bool TimedOut(double start) {
    return km::Time::RealTime() - start > StaticObjectManager::kLoadTimeout;
}
void ReportTimeout(const std::string& path) {
    km::Log::Errorf("StaticObjectManager: {} did not arrive within {} s, the battle load ends", path,
                    StaticObjectManager::kLoadTimeout);
}

// The field step's outcome, shared between the road and PreLoadField.
struct FieldLoad {
    std::shared_ptr<LoadToken> token;
    // Set for an empty name, an unregistered scene or a timeout. A superseded load returns with
    // this still false, so the road has to test Superseded as well.
    bool failed = false;
    bool cameAsScene = false;
};
// What comes before the field's load: the level carousel's fade-in between two waits of 0.5 s
// (the road's preload), or the curtain's "in" and a wait of 1 s (the older preload).
enum class Prelude { Carousel, Curtain };
// Declared ahead because the two public preload methods call it before its definition; the default
// prelude is given here and may not be repeated there.
km::Routine LoadField(int32_t method, std::string shootSceneName, bool isReplay,
                      std::shared_ptr<FieldLoad> out, Prelude prelude = Prelude::Carousel);

// A newer request waits: the objects this road loaded that nothing holds any more are destroyed,
// and the token stops later arrivals.
void Abandon(LoadToken& token) {
    // Cleared before anything is destroyed, so a part still on its way is destroyed by LoadPart's
    // callback when it arrives.
    token.live = false;
    // Objects still in a held slot are spared, so the next road need not load a part again when
    // its name matches.
    for (const km::Handle<km::GameObject>& h : token.loaded)
        if (km::GameObject* obj = h.Get(); obj && !battleloader::IsHeld(obj)) km::GameObject::Destroy(obj);
}

// A road that cannot go on: the curtain is lifted, the carousel shown and level entry reopened
// (no shooting view will).
void Fail(LoadToken& token) {
    // Unlike Abandon, this destroys nothing: parts that did arrive stay held. Each caller follows
    // it with StartPending and co_return.
    token.live = false;
    PrventMultipleCall::reset();
    Progress(2.0f);
    Send(Notify::kLoading, std::string("mute"), "out");
    if (LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter()) overlay->FadeOut();
}

// Ends the road's ownership of the loader state (also when its routine is destroyed early).
struct RoadGuard {
    std::shared_ptr<LoadToken> token;
    ~RoadGuard() {
        token->live = false;
        // Compared first because StartPending runs before this destructor and can already have put
        // a newer road's token here; an unconditional reset would drop that one.
        if (St().road == token) St().road.reset();
    }
};

// A field template's or bundle asset's instance becomes the held field; a field placed earlier
// by a road and still alive is destroyed.
void HoldField(km::GameObject* field, const std::string& name, LoadToken& token) {
    if (km::GameObject* old = St().placedField.Get(); old && old != field) km::GameObject::Destroy(old);
    field->SetName(name);
    St().field = field->GetHandle();
    St().placedField = field->GetHandle();
    token.loaded.push_back(field->GetHandle());
}

// The bundle asset name: the part after the one '@' of "bundle@asset"; none otherwise.
ResLoaderMgr::AssetNames BundleAsset(const std::string& name) {
    // "park@day" gives {"day"}, while "park" and "a@b@c" give none.
    const auto at = name.find('@');
    if (at == std::string::npos || name.find('@', at + 1) != std::string::npos) return std::nullopt;
    return std::vector<std::string>{name.substr(at + 1)};
}

}  // namespace

// The name is taken by value because a coroutine outlives the call expression: a reference to the
// caller's string could dangle after the first wait.
km::Routine StaticObjectManager::PreLoadField(int32_t method, std::string shootSceneName, bool isReplay) {
    // Without a road behind it: a token of its own.
    return LoadField(method, std::move(shootSceneName), isReplay,
                     std::make_shared<FieldLoad>(FieldLoad{std::make_shared<LoadToken>()}));
}

km::Routine StaticObjectManager::preLoadField(const corvane::FieldDataDefine& /*fieldCfg*/,
                                              const corvane::FieldShapeDataDefine& fieldShapeCfg) {
    // This method is no coroutine itself. It copies the row's values into LoadField's parameters
    // at once, so the row need not outlive the call.
    return LoadField(fieldShapeCfg.LoadMethod, fieldShapeCfg.ResourceName, false,
                     std::make_shared<FieldLoad>(FieldLoad{std::make_shared<LoadToken>()}), Prelude::Curtain);
}

namespace {

// PreLoadField for a road: `out` carries the road's token and the outcome.
km::Routine LoadField(int32_t method, std::string shootSceneName, bool isReplay,
                      std::shared_ptr<FieldLoad> out, Prelude prelude) {
    using SOM = StaticObjectManager;
    const std::shared_ptr<LoadToken> token = out->token;

    if (prelude == Prelude::Curtain) {
        Send(Notify::kLoading, std::string("mute"), "in");
        co_await km::WaitSeconds(1.0);
        // Tested after each wait, since a newer request can be stored while the routine sleeps.
        if (battleloader::Superseded(token)) co_return;
    } else {
        co_await km::WaitSeconds(0.5);
        if (battleloader::Superseded(token)) co_return;
        // For a replay the road has already sent the curtain's "in", so the carousel is left
        // alone; both waits still apply.
        if (!isReplay)
            if (LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter()) overlay->FadeIn();
        co_await km::WaitSeconds(0.5);
        if (battleloader::Superseded(token)) co_return;
    }
    if (shootSceneName.empty()) {
        km::Log::Error("StaticObjectManager: the level's field has no resource name");
        out->failed = true;
        co_return;
    }

    // Taken after the prelude, so its second of waiting does not count against the timeout.
    const double start = km::Time::RealTime();
    // Shared with the callbacks, which can outlive this routine after a timeout or a newer
    // request; a reference to a local would dangle then.
    auto arrived = std::make_shared<bool>(false);
    std::string path;
    if (method == SOM::Template) {
        path = kUnPack + shootSceneName;
        ResLoaderMgr::Instance().LoadAsync(
            path, "", kTemplateMode,
            [token](float f) {
                // The field fills the first half of the progress range: f = 0.6 is reported as
                // 0.3, and its arrival as 0.5.
                if (!battleloader::Superseded(token)) Progress(f * 0.5f);
            },
            [token, arrived](const ResLoaderMgr::Object& obj, const std::string& p, const std::string&) {
                auto tmpl = std::dynamic_pointer_cast<const km::Template>(obj);
                // An object that is no template leaves the flag unset, so the polling loop below
                // ends this load by its timeout.
                if (battleloader::Superseded(token) || !tmpl) return;
                if (km::GameObject* field = km::Instantiate(*tmpl)) {
                    // Held before the flag is set, so the loop finds St().field filled when it
                    // goes on.
                    HoldField(field, p, *token);
                    Progress(0.5f);
                    *arrived = true;
                }
            });
    } else if (method == SOM::Bundle) {
        // The path keeps the whole name, '@' part included: "park@day" is loaded from
        // "BG/park@day" with "day" as the asset.
        path = kBundleFolder + shootSceneName;
        ResLoaderMgr::Instance().LoadAssetsAsync(
            path, BundleAsset(shootSceneName),
            [token, arrived](const std::vector<ResLoaderMgr::Object>& objs, const std::string& name) {
                auto tmpl =
                    objs.empty() ? nullptr : std::dynamic_pointer_cast<const km::Template>(objs.front());
                if (battleloader::Superseded(token) || !tmpl) return;
                if (km::GameObject* field = km::Instantiate(*tmpl)) {
                    HoldField(field, name, *token);
                    Progress(0.5f);
                    *arrived = true;
                }
            });
    } else {
        path = shootSceneName;
        // An unknown scene fails here at once instead of being handed to the loader and waited
        // for.
        if (!km::SceneManager::IsRegistered(shootSceneName)) {
            km::Log::Errorf("StaticObjectManager: no field scene {}", shootSceneName);
            out->failed = true;
            co_return;
        }
        // Set as soon as the scene is requested, not when it arrives. The road reads it at its end
        // to decide on JumpToScene.
        out->cameAsScene = true;
        ResLoaderMgr::Instance().LoadSceneAsync(
            shootSceneName, kTemplateMode,
            [token](const std::string&, float f) {
                if (!battleloader::Superseded(token)) Progress(f * 0.5f);
            },
            [arrived](const std::string&) { *arrived = true; });
    }

    while (!*arrived) {
        // A scene load cannot be taken back: a superseded road lets it finish.
        if (method != SOM::BakedScene && battleloader::Superseded(token)) co_return;
        // This also bounds a superseded scene load, which the check above lets run on.
        if (TimedOut(start)) {
            ReportTimeout(path);
            out->failed = true;
            co_return;
        }
        co_await km::NextFrame{};
    }
    if (method == SOM::BakedScene) {
        // A field scene arriving for a road that must stop is not held: the next request may
        // need another field.
        if (battleloader::Superseded(token)) co_return;
        // An earlier template or bundle field was kept across loads, so the new scene did not
        // remove it and it would stand beside the new field.
        if (km::GameObject* old = St().placedField.Get()) km::GameObject::Destroy(old);
        km::GameObject* field = km::GameObject::Find(SOM::kFieldSceneObject);
        if (!field)
            km::Log::Errorf("StaticObjectManager: the field scene {} has no {}", path,
                            SOM::kFieldSceneObject);
        // Cleared when the object is missing, so the reference does not go on pointing at an
        // earlier field.
        St().field = field ? field->GetHandle() : km::Handle<km::GameObject>();
    } else if (km::GameObject* field = St().field.Get()) {
        // Template and bundle fields are instantiated into the current scene and would be lost
        // with it at the next scene change.
        km::SceneManager::KeepAcrossLoads(field);
    }
}

}  // namespace

km::Routine StaticObjectManager::LoadFieldBeforeJumpScene(int32_t loadMethod, std::string shapeRscName,
                                                          int32_t weaponID, int32_t levelId, bool isReplay) {
    auto token = std::make_shared<LoadToken>();
    St().road = token;
    RoadGuard guard{token};
    km::GameObject* host = CoroutineProvider::Instance()->GetGameObject();
    // Read before the first wait, so JumpToScene can be told which scene the road began in.
    const std::string activeBefore = ActiveSceneName();
    if (isReplay) Send(Notify::kLoading, std::string("mute"), "in");

    // The field.
    bool fieldCameAsScene = false;
    // A live held field skips both the prelude and the load; neither loadMethod nor shapeRscName
    // is compared with it.
    if (km::GameObject* field = St().field.Get()) {
        field->SetActive(true);
    } else {
        auto fieldLoad = std::make_shared<FieldLoad>(FieldLoad{token});
        const km::RoutineHandle pre = km::Routines::Start(
            host, LoadField(loadMethod, shapeRscName, isReplay, fieldLoad), "PreLoadField");
        co_await km::WaitRoutine(pre);
        fieldCameAsScene = fieldLoad->cameAsScene;
        if (fieldLoad->failed) {
            Fail(*token);
            battleloader::StartPending();
            co_return;
        }
    }
    // LoadField returns normally when it is superseded, so that case is caught here and not by the
    // failed flag.
    if (battleloader::Superseded(token)) {
        Abandon(*token);
        battleloader::StartPending();
        co_return;
    }

    // The rows and the rig parts.
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::WeaponDefine* weapon = tables ? tables->GetWeaponByid(weaponID) : nullptr;
    const corvane::ArmDefine* arm = weapon ? tables->GetArmByID(weapon->armID) : nullptr;
    const corvane::WeaponResDefine* res =
        weapon && weapon->weaponResID > 0 ? tables->GetWeaponResByid(weapon->weaponResID) : nullptr;
    // A missing weapon row leaves arm null too, so testing arm first also guards the use of weapon
    // after it. A weaponResID of 0 or less means there is no weapon model and a null res is fine;
    // a positive id without a row ends the load.
    if (!arm || (weapon->weaponResID > 0 && !res)) {
        km::Log::Errorf("StaticObjectManager: weapon {} lacks its table rows, the battle load ends",
                        weaponID);
        Fail(*token);
        battleloader::StartPending();
        co_return;
    }
    const std::vector<battleloader::PartSpec> parts = battleloader::PartsOf(*weapon, *arm, res);
    for (const battleloader::PartSpec& part : parts) {
        // If the new weapon uses the same arm prefab as the last one, the arm is skipped here and
        // only the differing parts are loaded.
        if (battleloader::Holds(part)) continue;
        // The loads are started without waiting in between. If one cannot start, Fail ends the
        // token, and the parts already on their way are destroyed on arrival.
        if (!battleloader::LoadPart(part, token)) {
            Fail(*token);
            battleloader::StartPending();
            co_return;
        }
    }
    // Each part under its wanted name: a differing part held from an earlier battle stays held
    // until its replacement arrives.
    const double partsStart = km::Time::RealTime();
    for (;;) {
        bool all = true;
        const battleloader::PartSpec* missing = nullptr;
        for (const battleloader::PartSpec& part : parts)
            if (!battleloader::Holds(part)) {
                all = false;
                missing = &part;
                break;
            }
        // Tested before the timeout, so parts that are complete win even when the limit is passed
        // in the same frame.
        if (all) break;
        if (battleloader::Superseded(token)) {
            Abandon(*token);
            battleloader::StartPending();
            co_return;
        }
        if (TimedOut(partsStart)) {
            // The scan stops at the first missing part in load order, so the message names that
            // one even if others are missing too.
            ReportTimeout(battleloader::PartPath(*missing));
            Fail(*token);
            battleloader::StartPending();
            co_return;
        }
        co_await km::NextFrame{};
    }

    // The shooting scene.
    auto placed = std::make_shared<bool>(false);
    const std::string scenePath(ResourcePaths::ShootScene);
    ResLoaderMgr::Instance().LoadAsync(
        scenePath, "", kTemplateMode, {},
        [token, placed, levelId, weaponID, isReplay](const ResLoaderMgr::Object& obj, const std::string&,
                                                     const std::string&) {
            auto tmpl = std::dynamic_pointer_cast<const km::Template>(obj);
            // Only ids are captured and the rows are looked up on arrival, so the callback keeps
            // no pointer into the tables while the load runs.
            corvane::TableData* t = DataManager::Instance().csvData.get();
            const corvane::LevelDefine* level = t ? t->GetLevelByID(levelId) : nullptr;
            if (!tmpl || !level || battleloader::Superseded(token)) return;
            *placed = true;
            StaticObjectManager::LoadShootScene(*tmpl, *level, weaponID);
            if (isReplay) {
                LevelSelecter::HidLevelSelecter();
                LevelHelper::ShowPlayer();
            } else {
                if (LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter()) overlay->FadeOut();
                LevelHelper::HidPlayer();
            }
        });
    const double sceneStart = km::Time::RealTime();
    while (!*placed) {
        if (battleloader::Superseded(token)) {
            Abandon(*token);
            battleloader::StartPending();
            co_return;
        }
        if (TimedOut(sceneStart)) {
            ReportTimeout(scenePath);
            Fail(*token);
            battleloader::StartPending();
            co_return;
        }
        co_await km::NextFrame{};
    }

    // Skipped only if this road itself loaded the field as a scene. A reused field takes the jump
    // even when it first came from a scene.
    if (!fieldCameAsScene) OrvexUtils::JumpToScene(QelCore::Core::GameFSM, activeBefore, ActiveSceneName());
    // Ended before StartPending, which can start the next road while this routine's guard has not
    // run yet.
    token->live = false;
    Progress(2.0f);
    Send(Notify::kLoading, std::string("mute"), "out");
    battleloader::StartPending();
}

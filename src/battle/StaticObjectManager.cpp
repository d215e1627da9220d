/*
 * Takes battle requests, resolves a level to its field and weapon, and starts the loading routine
 * or parks the request while another load runs. Everything shared sits in one LoaderState reached
 * through St(), and the accessors hand out references into it. LoadBattleField fills the single
 * waiting slot, Superseded lets a running load notice it, and StartPending empties it and starts
 * the next load.
 */
#include "battle/StaticObjectManager.h"

#include <fmt/format.h>

#include "battle/loader/LoaderState.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"
#include "frame/async/CoroutineProvider.h"
#include "frame/util/OrvexUtils.h"
#include "modes/dungeon/DungonManager.h"
#include "services/ads/weaponoffer/AdWeaponInfo.h"
#include "services/bridge/GMSExt.h"
#include "shooting/projectile/ArrowManager.h"
#include "ui/PrventMultipleCall.h"

namespace battleloader {

// Built on the first call, so it does not depend on the order in which static objects are
// initialised.
LoaderState& St() {
    static km::Resettable<LoaderState> state("StaticObjectManager", km::ResetLayer::Game);
    return *state;
}

// True once the token is no longer live or a newer request waits. The token must not be null.
bool Superseded(const std::shared_ptr<LoadToken>& token) {
    return !token->live || St().pending.has_value();
}

// Compares against the field and the four rig parts only; the shooting scene and the muzzle
// effects do not count as held. Null is never held, even though an empty handle may also yield
// null.
bool IsHeld(const km::GameObject* obj) {
    if (!obj) return false;
    const LoaderState& s = St();
    for (const km::Handle<km::GameObject>* h : {&s.field, &s.blankWeapon, &s.arm, &s.weapon, &s.crosshair})
        if (h->Get() == obj) return true;
    return false;
}

void StartRoad(const Request& r) {
    CoroutineProvider* host = CoroutineProvider::Instance();
    if (!host) {
        km::Log::Errorf("LoadBattleField: no routine host, level {} not loaded", r.level);
        return;
    }
    // The routine takes its arguments in a different order from Request's fields, and several are
    // plain int32_t, so a swap would compile unnoticed. The resource name is passed by value, so
    // the routine does not depend on r outliving this call.
    km::Routines::Start(
        host->GetGameObject(),
        StaticObjectManager::LoadFieldBeforeJumpScene(r.method, r.resource, r.weaponId, r.level, r.isReplay),
        "LoadFieldBeforeJumpScene");
}

void StartPending() {
    if (!St().pending) return;
    Request next = std::move(*St().pending);
    // The slot must be empty before the new road starts; otherwise Superseded would be true for
    // that road at once.
    St().pending.reset();
    StartRoad(next);
}

}  // namespace battleloader

using battleloader::St;

// This and the accessors below return references, so assigning through them changes the loader's
// own state.
km::Handle<km::GameObject>& StaticObjectManager::goField() {
    return St().field;
}
km::Handle<km::GameObject>& StaticObjectManager::goBlankWeapon1() {
    return St().blankWeapon;
}
km::Handle<km::GameObject>& StaticObjectManager::goArm1() {
    return St().arm;
}
km::Handle<km::GameObject>& StaticObjectManager::goWeapon1() {
    return St().weapon;
}
km::Handle<km::GameObject>& StaticObjectManager::goCrossHair1() {
    return St().crosshair;
}
std::map<int32_t, km::Handle<km::GameObject>>& StaticObjectManager::muzzleEffectDic() {
    return St().muzzleEffects;
}
std::map<int32_t, km::Handle<km::GameObject>>& StaticObjectManager::muzzleBulletEffectDic() {
    return St().muzzleBulletEffects;
}
bool& StaticObjectManager::isSwaping() {
    return St().swapping;
}
km::Handle<km::GameObject>& StaticObjectManager::shootScene() {
    return St().shootScene;
}
bool StaticObjectManager::IsLoading() {
    return St().road != nullptr;
}
int StaticObjectManager::LoadRequests() {
    return St().loads;
}

int32_t StaticObjectManager::ChooseWeapon(const corvane::LevelDefine& level) {
    corvane::Player& player = corvane::Player::instance();
    int32_t weaponId = DungonManager::Instance().IsDungon ? player.GetDungonUsedWeapon(level.fittedWeapon)
                                                          : player.GetWeaponInUse(level.fittedWeapon);
    // The replacement is stored as the weapon in use even when the unowned weapon came from the
    // dungeon choice.
    if (!player.IsWeaponOwn(weaponId)) {
        weaponId = level.fittedWeapon == 2 ? kDefaultShotgun : kDefaultRifle;
        player.SetWeaponInUse(weaponId);
    }
    // -1 means no trial weapon. A trial is read last, so it wins without an ownership test and is
    // not stored as the weapon in use.
    const int32_t trial = AdWeaponInfo::GetTempWeapon();
    return trial != -1 ? trial : weaponId;
}

void StaticObjectManager::LoadBattleField(int32_t levelId, GameType gametype, bool isReplay) {
    // Counted and traced before any check, so requests that load nothing are included.
    ++St().loads;
    km::Trace::Emit(
        "battle", "load",
        fmt::format("{} {} {}", levelId, static_cast<int32_t>(gametype), isReplay ? "True" : "False"));
    // A game type that loads nothing reopens level entry itself (no shooting view will).
    if (gametype != GameType::TargetPractice) {
        PrventMultipleCall::reset();
        GMSExt::LogWeaponUse(0);
        return;
    }
    // Each lookup runs only if the one before found its row. A non-null level therefore proves
    // that tables, field and shape are non-null too, which the request below relies on.
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::FieldDataDefine* field = tables ? tables->GetFieldDataByID(levelId) : nullptr;
    const corvane::FieldShapeDataDefine* shape =
        field ? tables->GetFieldShapeDataByID(field->FieldShapeID) : nullptr;
    const corvane::LevelDefine* level = shape ? tables->GetLevelByID(levelId) : nullptr;
    if (!level) {
        if (!tables) km::Log::Errorf("LoadBattleField: no tables, level {} not loaded", levelId);
        return;
    }

    // Chosen when the request is made, not when its road starts, so a waiting request keeps this
    // weapon.
    const int32_t weaponId = ChooseWeapon(*level);
    battleloader::Request request{levelId, shape->LoadMethod, shape->ResourceName, weaponId, isReplay};
    // Only one request can wait. With level 3 loading, a request for 4 waits; one for 5 then
    // replaces it, and 4 is never loaded. The warning reads the old level, so it must precede the
    // assignment.
    if (St().road) {
        if (St().pending)
            km::Log::Warningf("LoadBattleField: level {} replaces the waiting level {}", levelId,
                              St().pending->level);
        else
            km::Log::Warningf("LoadBattleField: level {} waits for the battle load under way", levelId);
        St().pending = std::move(request);
    } else {
        battleloader::StartRoad(request);
    }
    // Reported for a waiting request as well, even if a later one replaces it.
    GMSExt::LogWeaponUse(weaponId);
}

void StaticObjectManager::safeFree() {
    St().field.Reset();
}

void StaticObjectManager::safeReuse() {
    if (km::GameObject* weapon = St().weapon.Get()) {
        std::vector<km::Transform*> found;
        // Matches are collected first, so the tree is not changed while it is being searched.
        OrvexUtils::FindChilds(&weapon->GetTransform(), "Arrow", found);
        for (km::Transform* t : found)
            km::GameObject::Destroy(t->GetGameObject());
    }
    // Runs even when no weapon is held.
    ArrowManager::clearInstance();
}

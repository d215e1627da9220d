#pragma once
// The battle loader's process state and the helpers its files share (internal to src/battle).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/TableDefines.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "frame/res/EquipPath.h"

namespace battleloader {

// A battle request, its weapon already chosen.
struct Request {
    int32_t level = 0;
    int32_t method = 0;
    std::string resource;
    int32_t weaponId = 0;
    bool isReplay = false;
};

// The objects one road or swap loaded, and whether it still runs: an object arriving for a
// finished one is destroyed.
struct LoadToken {
    bool live = true;
    std::vector<km::Handle<km::GameObject>> loaded;
};

struct LoaderState {
    km::Handle<km::GameObject> field, blankWeapon, arm, weapon, crosshair;
    std::map<int32_t, km::Handle<km::GameObject>> muzzleEffects, muzzleBulletEffects;
    bool swapping = false;
    // The running swap's token (none between swaps).
    std::shared_ptr<LoadToken> swap;
    int loads = 0;
    // The running road's token (none between roads) and the request stored behind it.
    std::shared_ptr<LoadToken> road;
    std::optional<Request> pending;
    km::Handle<km::GameObject> shootScene;
    // The last field placed from a template or bundle (fields from scenes go with their scene).
    km::Handle<km::GameObject> placedField;
};
LoaderState& St();

// Starts the road of a request on the CoroutineProvider.
void StartRoad(const Request& r);
// Called when a road ends: the stored request, if any, starts now.
void StartPending();

// Whether the road of `token` must stop: it ended, or a newer request waits.
bool Superseded(const std::shared_ptr<LoadToken>& token);

// One rig part: its reference, the table name it needs and its equipment kind.
struct PartSpec {
    km::Handle<km::GameObject>* slot;
    std::string name;
    EquipType type;
};
// The parts a weapon needs, in load order: blank weapon, arm, weapon model (only with a
// weapon-resource row), crosshair.
std::vector<PartSpec> PartsOf(const corvane::WeaponDefine& weapon, const corvane::ArmDefine& arm,
                              const corvane::WeaponResDefine* res);
// The resource path of a part.
std::string PartPath(const PartSpec& part);
// Held under the wanted name.
bool Holds(const PartSpec& part);
// Starts the load of a part through the shared equipment loader; when it arrives (and the token
// still runs) it is held, named and kept across loads. False with one error line for an empty
// name.
bool LoadPart(const PartSpec& part, const std::shared_ptr<LoadToken>& token);
// Whether `obj` is one of the five held objects.
bool IsHeld(const km::GameObject* obj);

}  // namespace battleloader

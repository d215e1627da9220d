#pragma once
// PartsBurst: throws a set of recorded pieces apart, the burst of every target that comes apart
// into physical pieces (blast targets, breakable parts, the wood-splinter effect, the key pig, the
// bee hive, and the monster bullets and zombies built on them).
//
// For every piece, in order, with u1 drawn in [0.4, 0.8] and then u2 in [-0.9, 0.9] afresh:
//   - its collider is switched on (PieceCollider::SwitchOn) or, when it is a mesh collider, made
//     convex (PieceCollider::MakeConvex);
//   - d = F + u1 U + u2 R, F/U/R the forward, up and right axes of `reference`;
//   - its rigid body (a piece without one gets no force) becomes non-kinematic with no velocity
//     or spin, gets the force `base` + d x `magnitude` (continuous force) and the world torque
//     cross(`torqueAxis`, d).
// `draw(min, max)` is the random source; empty means the game's (km::Random::Global).

#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

class TargetObject;

namespace corvane {

enum class PieceCollider { SwitchOn, MakeConvex };

using BurstDraw = std::function<float(float min, float max)>;

void BurstParts(const std::vector<km::Transform*>& pieces, const km::Transform& reference,
                const glm::vec3& torqueAxis, float magnitude, const glm::vec3& base,
                PieceCollider collider = PieceCollider::SwitchOn, const BurstDraw& draw = {});

// A float in [min, max] from `draw`, or from the game's random source when it is empty.
float BurstRange(const BurstDraw& draw, float min, float max);

// The direct children of `root` (none without a root), the piece list of a burst.
std::vector<km::Transform*> DirectChildren(const km::Transform* root);

// ---- what the bursting behaviours share around the burst ----

// The direct children "Parts outer", "Parts inner" and "Parts common" of `owner` (each may be
// missing: its handle stays empty).
void FindPartRoots(km::GameObject& owner, km::Handle<km::GameObject>& outer,
                   km::Handle<km::GameObject>& inner, km::Handle<km::GameObject>& common);
// Every audio source on `owner` and below it, inactive ones included.
std::vector<km::Handle<km::AudioSource>> AudioSourcesBelow(km::GameObject& owner);
// Plays one of `sources` chosen uniformly (nothing when empty).
void PlayOneAtRandom(const std::vector<km::Handle<km::AudioSource>>& sources, const BurstDraw& draw);
// The shell gives way: the owner's renderer and collider off, `outer` hidden, `inner` shown.
void HideShell(km::GameObject& owner, km::GameObject* outer, km::GameObject* inner);
// The transform of `target`'s model (m_shape), else `fallback`.
const km::Transform& ModelTransform(const TargetObject* target, const km::Transform& fallback);
const km::Transform& ModelTransform(const TargetObject* target, km::GameObject& fallback);
// Plays every particle system on `root` and below it.
void PlayParticles(km::GameObject& root);
// The pieces of a fruit-like burst: the direct children of `inner`, then of `common`, each with its
// local pose kept for a reset.
void GatherPieces(const km::Handle<km::GameObject>& inner, const km::Handle<km::GameObject>& common,
                  std::vector<km::Transform*>& pieces, std::map<km::Transform*, glm::vec3>& positions,
                  std::map<km::Transform*, glm::quat>& rotations);

// ---- what the crate and the time bomb share ----

// At start: the owner's own audio source (returned) pitched to 0.7..1.1, and the parts `hiding`
// shown.
km::Handle<km::AudioSource> PrepareCrush(km::GameObject& owner,
                                         const std::vector<km::Handle<km::GameObject>>& hiding,
                                         const BurstDraw& draw);
// The crush: `hiding` hidden, `fx` shown, `sound` played unless sound effects are muted, the
// owner's renderer and collider off and its body kinematic.
void CrushShell(km::GameObject& owner, const std::vector<km::Handle<km::GameObject>>& hiding,
                const km::Handle<km::GameObject>& fx, const km::Handle<km::AudioSource>& sound);
// Each chunk shown, its body released (gravity on with `gravity`) and its mesh collider on, then
// thrown along main + u1 x side + u2 x right (u1 in 0.2..0.5, u2 in -0.5..0.5) times `force`, and
// turned about main and right by -rotation x (-5..5). The four draws are made for a chunk without
// a body too.
void ThrowChunks(const std::vector<km::Handle<km::GameObject>>& chunks, const glm::vec3& main,
                 const glm::vec3& side, const glm::vec3& right, float force, float rotation, bool gravity,
                 const BurstDraw& draw);
// After `delay` seconds every particle system under `fx` plays; the object is destroyed once the
// longest of them has run. Nothing happens once `fx` is gone.
void PlayDeathEffect(const km::Handle<km::GameObject>& fx, float delay);

}  // namespace corvane

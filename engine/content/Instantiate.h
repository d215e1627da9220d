#pragma once
// Instantiate: copies of templates and of live objects.
//
//   GameObject* a = km::Instantiate(*tmpl);                          // root of the active scene
//   GameObject* b = km::Instantiate(*tmpl, &parent->GetTransform()); // local pose kept under parent
//   GameObject* c = km::Instantiate(*tmpl, pos, rot);                // world pose
//   GameObject* d = km::Instantiate(*liveObject);                    // a live subtree
//   GameObject* e = km::Instantiate("Prefabs/Arm/Bow", parent);      // the template at a path
//
// The copy is named "<name>(Clone)" (a template's name is its file's base name). Every object and
// component of the copy is made and every value set before any hook runs: references into the
// copied tree point at the copy, references outside it stay as they are. Then the created and
// enabled hooks run, parent first, before Instantiate returns (an inactive copy gets them at its
// first activation). Without a parent the copy joins the active scene (the scene being built
// while a scene loads). A live object's copy starts at the original's world pose when it has no
// parent. Copying a live component needs its type registered; other components are left out of
// the copy with one log line. Null (one log line) for a destroyed original or parent, and for a
// resource path that names no template (engine/res/Resources.h).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>

#include "engine/content/Template.h"

namespace km {

class GameObject;
class Transform;

GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);

}  // namespace km

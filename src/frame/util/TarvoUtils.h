#pragma once
// Object creation and one-shot effects from templates, canvas conversions and ground-plane
// geometry helpers.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

#include "frame/res/ObjectTemplate.h"

namespace km {
class Canvas;
class ClipPlayer;
class GameObject;
class Transform;
}  // namespace km

namespace tarvo {

class Utils {
public:
    // An instance under `parent` at local position `pos`, scale 1, no local rotation. A missing
    // template logs "utils CreateGameObject prefab is null prefab" and gives null.
    static km::GameObject* CreateGameObject(const TemplateRef& prefab, km::Transform* parent,
                                            const glm::vec3& pos);
    // Loads the template at the resource path and calls CreateGameObject; an empty name or a
    // path without a template logs (with the name) and gives null.
    static km::GameObject* CreateGameObjectWithName(std::string_view prefabName, km::Transform* parent,
                                                    const glm::vec3& pos);

    // A top-level instance at world position `pos` (scale 1, no rotation) whose particle systems
    // all start; destroyed after max(durtion, every system's duration) seconds of game time if it
    // still exists. Nothing for a missing template. Returns the instance.
    static km::GameObject* PlayEffect(const TemplateRef& effect, const glm::vec3& pos, float durtion);
    // The same under `effectAttach` at local position 0.
    static km::GameObject* PlayEffect(const TemplateRef& effect, km::Transform* effectAttach, float durtion);
    static km::GameObject* PlayEffectWithName(std::string_view effectName, const glm::vec3& pos,
                                              float durtion);
    static km::GameObject* PlayEffectWithName(std::string_view effectName, km::Transform* effectAttach,
                                              float durtion);

    // Length of the player's default clip; 0 without player or clip.
    static float GetAnimationLen(km::ClipPlayer* anim);
    static float GetAnimationLen(km::GameObject* go);

    // The screen point of `pos` through the canvas's camera, taken back into the world through
    // the main camera at the depth |main camera z - pos.z|; (0,0,0) without canvas or main camera.
    static glm::vec3 Canvas2World(km::Canvas* canvas, const glm::vec3& pos);
    // The main camera's screen point of `worldPos` as a local point of the canvas's rectangle
    // (z = 0); (0,0,0) when it cannot be.
    static glm::vec3 World2Canvas(km::Canvas* canvas, const glm::vec3& worldPos);
    // Removes the object's canvas when `flag` is false; with it set nothing changes (a canvas
    // that already exists cannot be added twice).
    static void AttachCavnvas(km::GameObject* go, bool flag, int sortOrder);

    // The four corners, on y = 0, of the x-z rectangle of `size` (x extent, z extent) centred on
    // (center.x + centerOffset.x, center.z + centerOffset.y), in the order (+x,+z), (+x,-z),
    // (-x,-z), (-x,+z).
    static std::vector<glm::vec3> GetRectangle(const glm::vec3& center, const glm::vec2& centerOffset,
                                               const glm::vec2& size);

    // Crossing test in the x-z plane (y ignored). Edges run from each vertex to the next and from
    // the last back to the first; an edge counts when the point's z is in [lower z, upper z).
    // A crossing strictly right of the point adds to one count, strictly left to the other (one
    // exactly at the point's x to neither); the point is inside when either count is odd.
    static bool IsPointInPolygon(const glm::vec3& point, const std::vector<glm::vec3>& vertexs);
};

}  // namespace tarvo

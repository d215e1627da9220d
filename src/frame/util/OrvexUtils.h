#pragma once
// Object, transform, interface and asset-name helpers. None of them fails for a missing object
// or an empty name: they give the neutral result (nothing, false, null, the empty text).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace km {
class Canvas;
class RectTransform;
}  // namespace km
namespace Qel::FSM {
class GamePlayFSM;
}

class OrvexUtils {
public:
    // `s` split at `charSp`: with exactly two parts, the first (the group, or default handle);
    // none otherwise.
    static std::optional<std::string> findDefaultHandle(std::string_view s, char charSp);
    // The same, giving the second part (the asset name).
    static std::optional<std::string> findAssetName(std::string_view s, char charSp);
    // The text after the last '/' (all of it without one) with every ".ab" removed.
    static std::string getAssetName(std::string_view part_path);
    // True for a missing or empty text and for "none" in any letter case.
    static bool isNullOrEmprty(std::string_view s);
    static bool isNullOrEmprty(const char* s);

    // ---- objects and transforms ----
    // Depth first, `trans` itself first and children in order: the first object named `name`.
    static km::Transform* FindChild(km::Transform* trans, std::string_view name);
    // Puts `child` under `parent` keeping its local position, rotation and scale; `child` and
    // all its descendants take the layer of `parent`'s object (only with inheritLayer).
    static void AddChild(km::GameObject* child, km::Transform* parent);
    static void AddChild(km::GameObject* child, km::Transform* parent, bool inheritLayer);
    // Every object named `name` in the tree (not searching below a match).
    static void FindChilds(km::Transform* trans, std::string_view name, std::vector<km::Transform*>& list);
    // Every object on `layer` in the tree (not searching below a match).
    static void FindChildren(km::GameObject* go, int layer, std::vector<km::GameObject*>& list);
    // Destroys every object named `name` in the tree (not searching below a match).
    static void DeleteChild(km::Transform* trans, std::string_view name);
    static void SafeDestroy(km::GameObject* go);

    // For each direct child: its T when it has one, otherwise the same search in its children.
    template <class T>
    static void GetCompDeepTop(km::Transform* trans, std::vector<T*>& list) {
        if (trans == nullptr) return;
        for (int i = 0; i < trans->GetChildCount(); ++i) {
            km::Transform* child = trans->GetChild(i);
            if (T* c = child->GetGameObject()->GetComponent<T>()) {
                list.push_back(c);
            } else {
                GetCompDeepTop(child, list);
            }
        }
    }
    // Every T on active objects below the root of obj's tree (the root itself excluded).
    template <class T>
    static std::vector<T*> GetCompNoRoot(km::GameObject* obj) {
        std::vector<T*> out;
        if (obj == nullptr) return out;
        km::Transform* root = obj->GetTransform().GetRoot();
        for (int i = 0; i < root->GetChildCount(); ++i)
            root->GetChild(i)->GetGameObject()->GetComponentsInChildren<T>(out);
        return out;
    }

    // "x,y,z" split at ','; missing or unreadable parts are 0.
    static glm::vec3 toVec3(std::string_view strVec3);

    // Size, width or height of the object's interface rectangle; nothing without one.
    static void Set_Size(km::GameObject* c, float w, float h);
    static void Set_Width(km::GameObject* c, float w);
    static void Set_Height(km::GameObject* c, float h);
    static void Set_Size(km::Component* c, float w, float h);
    static void Set_Width(km::Component* c, float w);
    static void Set_Height(km::Component* c, float h);

    // ---- scenes ----
    // Tells the game state machine that the scene changes from `cur` to `target` (the state
    // LevelChanged with a LevelChanged body); its receivers react (the music). The caller loads
    // the scene itself. Nothing without a state machine or with an empty target.
    static void JumpToScene(Qel::FSM::GamePlayFSM* gameplay, const std::string& cur,
                            const std::string& target);

    // ---- pointer over the interface (a UI ray cast at the pointer position) ----
    // Some hit object carries `Tag`; false for an empty tag.
    static bool IsTouchTaggedUI(std::string_view Tag);
    // Some hit object is named `name`; false for an empty name.
    static bool IsTouchNameedUI(std::string_view name);
    // The cast hits anything; with `exceptTag`, some hit object not carrying that tag.
    static bool IsPointerOverUIObject(std::string_view exceptTag = {});
    // The canvas's own cast hits anything at the screen position.
    static bool IsPointerOverUIObject(km::Canvas* canvas, const glm::vec2& screenPosition);
};

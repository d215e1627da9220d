#pragma once
// Scene: a named set of root objects. A scene owns its objects: unloading it destroys every
// object in it. Scenes are made and unloaded only by SceneManager.

#include <cstdint>
#include <string>
#include <vector>

namespace km {

class GameObject;

class Scene {
public:
    const std::string& GetName() const { return name_; }
    // Unique per loaded scene for the process (never reused).
    int32_t GetId() const { return id_; }
    bool IsLoaded() const { return loaded_; }
    // The scene that holds objects kept across loads (not a loaded scene of its own name).
    bool IsKeepAcrossLoads() const { return keep_; }

    // Live root objects in order.
    void GetRootObjects(std::vector<GameObject*>& out) const;
    std::vector<GameObject*> GetRootObjects() const {
        std::vector<GameObject*> v;
        GetRootObjects(v);
        return v;
    }
    int GetRootCount() const;

private:
    friend class SceneManager;
    friend class SceneWorld;
    friend class Transform;
    friend class GameObject;

    std::string name_;
    int32_t id_ = 0;
    bool loaded_ = false;
    bool keep_ = false;
    std::vector<GameObject*> roots_;  // includes destroyed roots until they are freed
};

}  // namespace km

#include "engine/ui/UiQuery.h"

#include <vector>

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"

namespace km {

namespace {
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}
}  // namespace

GameObject* UiQuery::FindByPath(std::string_view path, std::string& error) {
    std::vector<std::string_view> parts = Split(path);
    if (parts.empty() || parts.front().empty()) {
        error = fmt::format("no object at path '{}'", path);
        return nullptr;
    }
    std::vector<GameObject*> current;
    auto addRoots = [&](Scene* scene) {
        if (!scene) return;
        for (GameObject* r : scene->GetRootObjects())
            if (r->GetName() == parts[0]) current.push_back(r);
    };
    for (int i = 0; i < SceneManager::GetSceneCount(); ++i)
        addRoots(SceneManager::GetSceneAt(i));
    addRoots(SceneManager::GetKeepScene());
    for (size_t p = 1; p < parts.size() && !current.empty(); ++p) {
        std::vector<GameObject*> next;
        for (GameObject* o : current) {
            Transform& t = o->GetTransform();
            for (int c = 0; c < t.GetChildCount(); ++c) {
                GameObject* child = t.GetChild(c)->GetGameObject();
                if (child->GetName() == parts[p]) next.push_back(child);
            }
        }
        current.swap(next);
    }
    if (current.empty()) {
        error = fmt::format("no object at path '{}'", path);
        return nullptr;
    }
    if (current.size() > 1) {
        error = fmt::format("path '{}' is ambiguous ({} objects)", path, current.size());
        return nullptr;
    }
    return current.front();
}

bool UiQuery::ScreenCenterOfPath(std::string_view path, glm::vec2& center, std::string& error) {
    GameObject* o = FindByPath(path, error);
    if (!o) return false;
    RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) {
        error = fmt::format("object at path '{}' has no UI rectangle", path);
        return false;
    }
    Canvas::RefreshAll();
    center = RectUtility::ScreenCenter(*rt);
    return true;
}

std::function<std::optional<glm::vec2>(std::string_view)> UiQuery::ButtonResolver() {
    return [](std::string_view path) -> std::optional<glm::vec2> {
        glm::vec2 at;
        std::string error;
        if (!ScreenCenterOfPath(path, at, error)) return std::nullopt;
        return at;
    };
}

}  // namespace km

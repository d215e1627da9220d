/*
 * Resolves slash-separated name paths to objects and to screen points. Split cuts the path into
 * names; FindByPath then narrows a set of candidates level by level, while FindAllByPattern uses
 * the recursive Match to support '*'. The functions that return a screen point build on these two
 * lookups and refresh the canvases before they measure. The resolver functions wrap them as
 * callables for other code.
 */
#include "engine/ui/UiQuery.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/UiRaycast.h"

namespace km {

namespace {
// The parts are views into `path`, so its characters must outlive them. Leading slashes are
// dropped, but later empty segments are kept: "/a//b" gives "a", "" and "b". An empty path gives
// one empty part, which is why callers test the front as well.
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
std::vector<GameObject*> ChildrenOf(GameObject* o) {
    std::vector<GameObject*> out;
    Transform& t = o->GetTransform();
    for (int c = 0; c < t.GetChildCount(); ++c)
        out.push_back(t.GetChild(c)->GetGameObject());
    return out;
}

// Adds to `out` every object among `candidates` (and, through '*', below them) that fits
// parts[i..].
void Match(const std::vector<GameObject*>& candidates, const std::vector<std::string_view>& parts, size_t i,
           std::vector<GameObject*>& out) {
    if (i >= parts.size()) return;
    if (parts[i] == "*") {
        Match(candidates, parts, i + 1, out);  // the chain is empty
        for (GameObject* o : candidates)
            Match(ChildrenOf(o), parts, i, out);  // `o` is in the chain
        return;
    }
    for (GameObject* o : candidates) {
        if (o->GetName() != parts[i]) continue;
        if (i + 1 == parts.size()) {
            // With several '*' segments the same object can be reached by different splits of the
            // chain, so it is added only once.
            if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
        } else {
            Match(ChildrenOf(o), parts, i + 1, out);
        }
    }
}

std::vector<GameObject*> AllRoots() {
    std::vector<GameObject*> roots;
    auto add = [&](Scene* scene) {
        if (!scene) return;
        for (GameObject* r : scene->GetRootObjects())
            roots.push_back(r);
    };
    for (int i = 0; i < SceneManager::GetSceneCount(); ++i)
        add(SceneManager::GetSceneAt(i));
    // The keep scene is added after the indexed ones, so its objects come last in search order.
    add(SceneManager::GetKeepScene());
    return roots;
}

}  // namespace

std::vector<GameObject*> UiQuery::FindAllByPattern(std::string_view pattern) {
    std::vector<GameObject*> out;
    std::vector<std::string_view> parts = Split(pattern);
    if (parts.empty() || parts.front().empty()) return out;
    Match(AllRoots(), parts, 0, out);
    return out;
}

std::optional<glm::vec2> UiQuery::TappableButtonCenter(std::string_view pattern) {
    GameObject* found = nullptr;
    for (GameObject* o : FindAllByPattern(pattern)) {
        const Button* b = o->GetComponent<Button>();
        // Candidates that cannot be tapped are skipped before the ambiguity test, so a hidden twin
        // of the button does no harm.
        if (!o->IsActiveInHierarchy() || !b || !b->IsInteractable()) continue;
        if (found) return std::nullopt;  // two fit: ambiguous for now
        found = o;
    }
    RectTransform* rt = found ? found->GetComponent<RectTransform>() : nullptr;
    if (!rt) return std::nullopt;
    // Refreshed before both the centre and the ray cast, so that they work on the same layout.
    Canvas::RefreshAll();
    const glm::vec2 center = RectUtility::ScreenCenter(*rt);
    GameObject* top = UiRaycast::Topmost(center);
    // The topmost hit may be a label or icon inside the button, so the walk goes up its parents
    // until it meets the button.
    for (const Transform* t = top ? &top->GetTransform() : nullptr; t; t = t->GetParent())
        if (t->GetGameObject() == found) return center;
    return std::nullopt;  // covered
}

std::function<std::optional<glm::vec2>(std::string_view)> UiQuery::TappableButtonResolver() {
    return [](std::string_view path) { return TappableButtonCenter(path); };
}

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
    // Every matching branch is carried along and ambiguity is judged only at the end: with two
    // roots named A of which one has a child B, "A/B" still resolves.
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

// `center` is written only on success; on failure the caller's value stays and `error` tells why.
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
        // The error text is dropped here, so the caller learns only that there is no point.
        if (!ScreenCenterOfPath(path, at, error)) return std::nullopt;
        return at;
    };
}

}  // namespace km

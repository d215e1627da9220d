/*
 * Gathers stateless helpers for splitting asset names, searching and changing object trees, sizing
 * interface rectangles and testing what lies under the pointer. The tree searches rest on two
 * recursive walks, FindFirst for a single result and ForTopMatches for lists. The tests at the
 * mouse position share AnyUiHit and differ in the condition they pass to it.
 */
#include "frame/util/OrvexUtils.h"

#include <cstdlib>
#include <functional>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycast.h"
#include "frame/state/GamePlayFSM.h"
#include "frame/state/StateParam.h"

namespace {

// The two parts of `s` when it splits at `sep` into exactly two.
std::optional<std::pair<std::string, std::string>> SplitTwo(std::string_view s, char sep) {
    const size_t first = s.find(sep);
    // A second separator rejects the text: with ':' as separator "a:b" splits, while "ab" and
    // "a:b:c" do not. Either part may be empty.
    if (first == std::string_view::npos || s.find(sep, first + 1) != std::string_view::npos)
        return std::nullopt;
    return std::pair{std::string(s.substr(0, first)), std::string(s.substr(first + 1))};
}

}  // namespace

std::optional<std::string> OrvexUtils::findDefaultHandle(std::string_view s, char charSp) {
    auto parts = SplitTwo(s, charSp);
    if (!parts) return std::nullopt;
    return parts->first;
}

std::optional<std::string> OrvexUtils::findAssetName(std::string_view s, char charSp) {
    auto parts = SplitTwo(s, charSp);
    if (!parts) return std::nullopt;
    return parts->second;
}

std::string OrvexUtils::getAssetName(std::string_view part_path) {
    const size_t slash = part_path.rfind('/');
    std::string name(slash == std::string_view::npos ? part_path : part_path.substr(slash + 1));
    // The search resumes where the text was cut, since the rest has moved up: "x.abc.ab" becomes
    // "xc.ab" and then "xc". The marker is removed wherever it stands, not just at the end.
    for (size_t at = name.find(".ab"); at != std::string::npos; at = name.find(".ab", at))
        name.erase(at, 3);
    return name;
}

// The word "none" in any mix of upper and lower case counts as no value, just like the empty text.
bool OrvexUtils::isNullOrEmprty(std::string_view s) {
    if (s.empty()) return true;
    if (s.size() != 4) return false;
    static constexpr char kNone[] = "none";
    for (size_t i = 0; i < 4; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kNone[i]) return false;
    }
    return true;
}

bool OrvexUtils::isNullOrEmprty(const char* s) {
    // The null test comes first because a string_view must not be built from a null pointer.
    return s == nullptr || isNullOrEmprty(std::string_view(s));
}

// ---- objects and transforms ----

namespace {

// Goes depth first and includes the start object: a match deep under the first child wins over a
// direct second child.
km::Transform* FindFirst(km::Transform* t, std::string_view name) {
    if (t->GetGameObject()->GetName() == name) return t;
    for (int i = 0; i < t->GetChildCount(); ++i)
        if (km::Transform* found = FindFirst(t->GetChild(i), name)) return found;
    return nullptr;
}

void SetLayerDeep(km::Transform* t, int layer) {
    t->GetGameObject()->SetLayer(layer);
    for (int i = 0; i < t->GetChildCount(); ++i)
        SetLayerDeep(t->GetChild(i), layer);
}

// Calls f on every object of the tree that matches, not looking below a match.
template <class Match, class F>
void ForTopMatches(km::Transform* t, const Match& match, const F& f) {
    // Stopping at a match keeps DeleteChild from destroying an object whose ancestor is already on
    // its list.
    if (match(t)) {
        f(t);
        return;
    }
    for (int i = 0; i < t->GetChildCount(); ++i)
        ForTopMatches(t->GetChild(i), match, f);
}

km::RectTransform* RectOf(km::GameObject* go) {
    return go ? km::GetRectTransform(go) : nullptr;
}
km::RectTransform* RectOf(km::Component* c) {
    return c ? km::GetRectTransform(c->GetGameObject()) : nullptr;
}

bool AnyUiHit(const std::function<bool(const km::GameObject&)>& accept) {
    std::vector<km::UiRaycastHit> hits;
    km::UiRaycast::RaycastAll(km::Input::MousePosition(), hits);
    for (const auto& h : hits)
        if (const km::GameObject* o = h.object.Get(); o && accept(*o)) return true;
    return false;
}

}  // namespace

km::Transform* OrvexUtils::FindChild(km::Transform* trans, std::string_view name) {
    if (trans == nullptr || name.empty() || !trans->GetGameObject()->IsAlive()) return nullptr;
    return FindFirst(trans, name);
}

void OrvexUtils::AddChild(km::GameObject* child, km::Transform* parent) {
    AddChild(child, parent, true);
}

void OrvexUtils::AddChild(km::GameObject* child, km::Transform* parent, bool inheritLayer) {
    if (child == nullptr || parent == nullptr || !child->IsAlive() || !parent->GetGameObject()->IsAlive())
        return;
    km::Transform& t = child->GetTransform();
    // The local pose is read before the move and written back after it, so the child keeps the
    // same local numbers under the new parent.
    const glm::vec3 pos = t.GetLocalPosition();
    const glm::quat rot = t.GetLocalRotation();
    const glm::vec3 scale = t.GetLocalScale();
    // When the move is refused, pose and layer are left alone.
    if (!t.SetParent(parent, false)) return;
    t.SetLocalPosition(pos);
    t.SetLocalRotation(rot);
    t.SetLocalScale(scale);
    if (inheritLayer) SetLayerDeep(&t, parent->GetGameObject()->GetLayer());
}

void OrvexUtils::FindChilds(km::Transform* trans, std::string_view name, std::vector<km::Transform*>& list) {
    if (trans == nullptr || name.empty()) return;
    ForTopMatches(
        trans, [&](km::Transform* t) { return t->GetGameObject()->GetName() == name; },
        [&](km::Transform* t) { list.push_back(t); });
}

void OrvexUtils::FindChildren(km::GameObject* go, int layer, std::vector<km::GameObject*>& list) {
    if (go == nullptr || !go->IsAlive()) return;
    ForTopMatches(
        &go->GetTransform(), [&](km::Transform* t) { return t->GetGameObject()->GetLayer() == layer; },
        [&](km::Transform* t) { list.push_back(t->GetGameObject()); });
}

void OrvexUtils::DeleteChild(km::Transform* trans, std::string_view name) {
    // The matches are gathered before anything is destroyed, so the walk does not run over a tree
    // that is changing. The start object itself is destroyed when its name matches.
    std::vector<km::Transform*> found;
    FindChilds(trans, name, found);
    for (km::Transform* t : found)
        km::GameObject::Destroy(t->GetGameObject());
}

void OrvexUtils::JumpToScene(Qel::FSM::GamePlayFSM* gameplay, const std::string& cur,
                             const std::string& target) {
    // An empty target is ignored, while an empty cur is passed on in the event.
    if (!gameplay || target.empty()) return;
    Qel::FSM::StateParam<Qel::FSM::GameState> param;
    param.obj = Qel::FSM::LevelChanged{cur, target};
    gameplay->handleStateChg(param, Qel::FSM::GameState::LevelChanged);
}

void OrvexUtils::SafeDestroy(km::GameObject* go) {
    if (go != nullptr && go->IsAlive()) km::GameObject::Destroy(go);
}

glm::vec3 OrvexUtils::toVec3(std::string_view strVec3) {
    glm::vec3 v(0.0f);
    size_t start = 0;
    // Axes that are missing or do not parse stay 0: "1,,3" gives (1, 0, 3) and "5" gives (5, 0,
    // 0). Fields beyond the third are ignored.
    for (int axis = 0; axis < 3 && start <= strVec3.size(); ++axis) {
        size_t end = strVec3.find(',', start);
        if (end == std::string_view::npos) end = strVec3.size();
        // strtof needs a terminated text, which a string_view does not promise, hence the copy.
        std::string part(strVec3.substr(start, end - start));
        char* stop = nullptr;
        const float f = std::strtof(part.c_str(), &stop);
        // If stop has not moved, no number was read. Text after a number is ignored, so "3)" still
        // gives 3.
        if (stop != part.c_str()) v[axis] = f;
        start = end + 1;
    }
    return v;
}

void OrvexUtils::Set_Size(km::GameObject* c, float w, float h) {
    // RectOf gives null for a null object, and the call then does nothing; the other size setters
    // work the same way.
    if (auto* r = RectOf(c)) r->SetSize({w, h});
}
void OrvexUtils::Set_Width(km::GameObject* c, float w) {
    if (auto* r = RectOf(c)) r->SetWidth(w);
}
void OrvexUtils::Set_Height(km::GameObject* c, float h) {
    if (auto* r = RectOf(c)) r->SetHeight(h);
}
void OrvexUtils::Set_Size(km::Component* c, float w, float h) {
    if (auto* r = RectOf(c)) r->SetSize({w, h});
}
void OrvexUtils::Set_Width(km::Component* c, float w) {
    if (auto* r = RectOf(c)) r->SetWidth(w);
}
void OrvexUtils::Set_Height(km::Component* c, float h) {
    if (auto* r = RectOf(c)) r->SetHeight(h);
}

// ---- pointer over the interface ----

bool OrvexUtils::IsTouchTaggedUI(std::string_view Tag) {
    if (Tag.empty()) return false;
    // Any object in the hit list will do, not just the first one.
    return AnyUiHit([&](const km::GameObject& o) { return o.CompareTag(Tag); });
}

bool OrvexUtils::IsTouchNameedUI(std::string_view name) {
    if (name.empty()) return false;
    return AnyUiHit([&](const km::GameObject& o) { return o.GetName() == name; });
}

bool OrvexUtils::IsPointerOverUIObject(std::string_view exceptTag) {
    if (exceptTag.empty()) return AnyUiHit([](const km::GameObject&) { return true; });
    // One hit without the tag is enough, even if tagged objects are hit as well; with tagged hits
    // alone the answer is false.
    return AnyUiHit([&](const km::GameObject& o) { return !o.CompareTag(exceptTag); });
}

bool OrvexUtils::IsPointerOverUIObject(km::Canvas* canvas, const glm::vec2& screenPosition) {
    if (canvas == nullptr) return false;
    std::vector<km::UiRaycastHit> hits;
    // Tests the given position against this canvas, not the mouse position; only the number of
    // hits matters here.
    return km::UiRaycast::RaycastCanvas(canvas, screenPosition, hits) > 0;
}

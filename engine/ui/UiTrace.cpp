/*
 * Keeps a list of announced UI roots: OnInstantiated adds a root once and traces its opening, and
 * CheckDestroyed finds the handles that no longer resolve, traces their closing and drops them.
 */
#include "engine/ui/UiTrace.h"

#include <string>
#include <vector>

#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace km {

namespace {
struct Open {
    Handle<GameObject> object;
    // Copied at opening, because the object is gone by the time the close line needs its name.
    std::string name;
};
struct State {
    std::vector<Open> open;
};
State& S() {
    static Resettable<State> s("km.ui.trace", ResetLayer::Systems);
    return *s;
}
}  // namespace

bool UiTrace::OnInstantiated(GameObject* root) {
    if (!root || !root->IsAlive()) return false;
    if (!root->GetComponent<Canvas>() && !root->GetComponent<RectTransform>()) return false;
    for (auto& o : S().open)
        if (o.object == root->GetHandle()) return true;
    UiSystem::EnsureStarted();
    S().open.push_back({root->GetHandle(), root->GetName()});
    Trace::Emit("ui", "open", root->GetName());
    return true;
}

void UiTrace::CheckDestroyed() {
    auto& open = S().open;
    // Compacts in place and keeps the order: with A and C alive and B destroyed between them, C
    // moves to slot 1 and the list shrinks to 2.
    size_t w = 0;
    for (size_t r = 0; r < open.size(); ++r) {
        if (open[r].object.Get()) {
            if (w != r) open[w] = std::move(open[r]);
            ++w;
        } else {
            Trace::Emit("ui", "close", open[r].name);
        }
    }
    open.resize(w);
}

int UiTrace::OpenCount() {
    return static_cast<int>(S().open.size());
}

void UiTrace::Reset() {
    S() = State{};
}

}  // namespace km

/*
 * Runs registered hooks once per flush phase and records the line batches they draw. Add puts Run
 * into the frame; Run opens the recording, and the GlLines calls made by a hook append to the
 * batch list that LastFrame returns. Both classes share one State, whose inRun and inBatch flags
 * decide whether a call is recorded.
 */
#include "engine/camera/PostRender.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/FrameSystems.h"
#include "engine/core/Resettable.h"
#include "engine/render/Material.h"

namespace km {
namespace {

struct State {
    std::vector<std::pair<int, std::shared_ptr<PostRender::Hook>>> hooks;
    int nextId = 1;
    bool inRun = false;
    bool inBatch = false;
    glm::vec4 color{1.0f};
    std::vector<GlLineBatch> batches;
    PhaseSystem system;
};

State& S() {
    static Resettable<State> s("km.render.postRender", ResetLayer::Systems);
    return *s;
}

}  // namespace

int PostRender::Add(Hook hook) {
    if (!hook) return 0;
    auto& s = S();
    const int id = s.nextId++;
    // Shared ownership keeps a hook's function alive in Run's copy even when the hook removes
    // itself while running.
    s.hooks.emplace_back(id, std::make_shared<Hook>(std::move(hook)));
    s.system.Ensure(FramePhase::Flush, "postRender", kPostRenderOrder, [] { PostRender::Run(); });
    return id;
}

void PostRender::Remove(int id) {
    std::erase_if(S().hooks, [id](const auto& h) { return h.first == id; });
}

size_t PostRender::HookCount() {
    return S().hooks.size();
}

bool PostRender::InRun() {
    return S().inRun;
}

void PostRender::Run() {
    auto& s = S();
    // Cleared before the camera check, so a frame without a main camera leaves LastFrame empty.
    s.batches.clear();
    if (!Camera::Main() || s.inRun) return;
    // A copy: a hook may add or remove hooks.
    const auto hooks = s.hooks;
    s.inRun = true;
    for (const auto& [id, hook] : hooks) {
        s.color = glm::vec4(1.0f);
        (*hook)();
        // Closes a batch the hook left open, so the next hook's vertices can't join it.
        s.inBatch = false;
    }
    s.inRun = false;
}

void GlLines::Begin(const Material* material, int pass) {
    auto& s = S();
    if (!s.inRun) return;
    GlLineBatch b;
    b.material = material ? material->GetName() : std::string();
    b.pass = pass;
    b.color = s.color;
    s.batches.push_back(std::move(b));
    s.inBatch = true;
}

void GlLines::Color(const glm::vec4& color) {
    auto& s = S();
    s.color = color;
    // A batch has one colour: the last one set before End applies to all its vertices, including
    // earlier ones.
    if (s.inRun && s.inBatch) s.batches.back().color = color;
}

void GlLines::Vertex(const glm::vec3& v) {
    auto& s = S();
    if (s.inRun && s.inBatch) s.batches.back().vertices.push_back(v);
}

void GlLines::End() {
    S().inBatch = false;
}

const std::vector<GlLineBatch>& GlLines::LastFrame() {
    return S().batches;
}

}  // namespace km

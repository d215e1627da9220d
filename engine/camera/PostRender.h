#pragma once
// PostRender: what runs after the cameras have rendered, and the recorder of the GL line batches
// drawn there. Headless nothing is drawn: once a frame (FramePhase::Flush, order
// kPostRenderOrder, before the GUI pass that draws over the picture), while a main camera
// (Camera::Main) exists, every hook runs in the order added. A hook draws lines as it would
// with GL's immediate mode; each Begin..End is one batch, kept with its material, pass, colour
// and vertices:
//
//     int id = km::PostRender::Add([this] {
//         km::GlLines::Begin(lineMat.get(), 0);
//         km::GlLines::Color(km::GlLines::kRed);
//         km::GlLines::Vertex(a);  km::GlLines::Vertex(b);
//         km::GlLines::End();
//     });
//     km::PostRender::Remove(id);
//
// The batches of the last run stay readable (LastFrame) until the next run. Vertices outside a
// Begin..End, and calls outside a run, are dropped. Main thread only; the reset
// ("km.render.postRender", layer Systems) drops the hooks and the batches.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace km {

class Material;

class PostRender {
public:
    static constexpr int kPostRenderOrder = 40;
    using Hook = std::function<void()>;

    // The hook's id (0 for an empty hook, which is not added).
    static int Add(Hook hook);
    static void Remove(int id);
    static size_t HookCount();
    // One run now (the frame system's call).
    static void Run();
    static bool InRun();
};

struct GlLineBatch {
    std::string material;  // the material's name
    int pass = 0;
    glm::vec4 color{1.0f};
    std::vector<glm::vec3> vertices;  // pairs: one segment each
};

class GlLines {
public:
    static constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

    static void Begin(const Material* material, int pass);
    static void Color(const glm::vec4& color);
    static void Vertex(const glm::vec3& v);
    static void End();
    static const std::vector<GlLineBatch>& LastFrame();
};

}  // namespace km

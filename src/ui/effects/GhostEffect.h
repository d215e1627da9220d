#pragma once
// GhostEffect: fading after-images of the rig's skinned meshes during a throw.
//
// When first active it takes every skinned mesh renderer among its object's children (hidden
// ones too: the swing's arm object is hidden between throws) and `rate` = `createRate`. While `showFlag` is
// clear, `time` is held at `rate`, so the first after-image comes in the first frame after BeginEffect. While
// it is set, `time` grows by the frame time; when it reaches `rate` it starts over at 0 and every skinned
// mesh gives one after-image: an object from the pool under "SkinMesh", or, when none is free, a new one
// (kept for the process, on the effect object's layer) with a mesh filter, a mesh renderer using a copy of
// the source renderer's material and an AlphaAnim given `alphaValue` and `continueTime`. The source's pose is
// baked into the after-image's own mesh (a pooled object reuses its mesh, so a long swing makes no new
// meshes) and the object takes the source's world position and rotation. GhostEffectCtrl switches it from the
// swing events. Main thread only.

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class GhostEffect : public km::Component {
public:
    static constexpr const char* kPoolName = "SkinMesh";
    static constexpr const char* kShader = "First Fantasy/Water/Water Diffuse";
    static constexpr const char* kMaskTexture = "Mask";

    // An after-image's fade: each time its object becomes active (also once when it is made,
    // before the effect's values are copied in, so a new object's first image uses the default
    // 50) its renderer's material gets the after-image shader, "_IsPlay" 1, "_MainTexColor"
    // (1, 1, 1, alphaValue / 255), "_MainTexMultiply" 3.21 and "_MainTex" "Mask", and the timer
    // starts at 0. Once the timer passes `rate` the object is deactivated and pooled.
    class AlphaAnim : public km::Component {
    public:
        float alphaValue = 50.0f;
        float timer = 0.0f;
        float rate = 0.3f;

        void SetAlphaValue(int value) { alphaValue = static_cast<float>(value); }
        void SetRate(float value) { rate = value; }

        void OnEnable() override;
        void Update() override;
    };

    // The process-wide pool of inactive after-image objects, by name.
    class ObjPool {
    public:
        static ObjPool& Instance();
        // Null when the name has no list yet (an empty one is registered) or its list is empty;
        // otherwise the first object, taken out. Destroyed objects are skipped.
        km::GameObject* TackOut(const std::string& name);
        void Add(const std::string& name, km::GameObject* o);
        // Objects waiting under the name.
        size_t Count(const std::string& name) const;

    private:
        std::vector<std::pair<std::string, std::vector<km::Handle<km::GameObject>>>> lists_;
    };

    float createRate = 0.08f;
    float continueTime = 0.3f;
    int alphaValue = 50;
    std::vector<km::Handle<km::SkinnedMeshRenderer>> skinMesh;
    bool showFlag = false;
    float time = 0.0f;
    float rate = 0.08f;

    void BeginEffect() { showFlag = true; }
    void StopEffect() { showFlag = false; }

    void Start() override;
    void Update() override;

    // After-image objects made so far in this process.
    static int MadeCount();

private:
    void MakeImage(km::SkinnedMeshRenderer& source);
};

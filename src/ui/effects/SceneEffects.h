#pragma once
// Small scene effects that act on their own:
//   FantasiticSkyBox  when first active, enables "_FANCY_STUFF" on the current sky box material.
//   RefreshShader     when first active, its renderer's shared material gets the shader found by
//                     the name of the one it has (a fresh binding of the same shader).
//   RenderToCubeMap   renderToCubemap(): with `Target` and `newOne` set, a camera object named
//                     "Cubemap_Camera" at the target's position renders the six faces into
//                     `newOne` and is destroyed at once.
//   FollowRotation    every frame its world rotation becomes `target`'s.
//   MirrorReflection  a marker without behaviour.
// Main thread only.

#include "engine/render/Cubemap.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class FantasiticSkyBox : public km::Component {
public:
    static constexpr const char* kKeyword = "_FANCY_STUFF";
    void Start() override;
};

class RefreshShader : public km::Component {
public:
    void Start() override;
};

class RenderToCubeMap : public km::Component {
public:
    static constexpr const char* kCameraName = "Cubemap_Camera";
    km::Handle<km::GameObject> Target;
    km::CubemapRef newOne;
    void renderToCubemap();
};

class FollowRotation : public km::Component {
public:
    km::Handle<km::GameObject> target;
    void Update() override;
};

class MirrorReflection : public km::Component {};

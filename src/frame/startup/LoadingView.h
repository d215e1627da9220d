#pragma once
// The loading curtain ("UnPack/LoadingRoot", kept from the splash to the end of the process):
// LoadingView plays "LoadingFadeIn" when it starts and on "loading" type "in", "LoadingFadeOut"
// on any other non-empty type while its canvas object is active (LoadingMediator). LoadingSlide
// is a looping bar, LoadingUI two counter-rotating rings and a pulsing tap-to-start text.
// All three are registered document types under their class names (fields by member name;
// operations: LoadingSlide "jumpLoop", LoadingUI "OnLoaded").

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class LoadingSlide : public km::Component {
public:
    bool flag = false;
    km::Handle<km::GameObject> rt_slide;
    float STEP = 10.0f;
    float width = 0.0f;
    glm::vec3 localPos{0.0f};
    float progress = 0.0f;

    void Start() override;
    void jumpLoop() { flag = false; }
};

class LoadingUI : public km::Component {
public:
    std::vector<km::Handle<km::RectTransform>> m_Rect;
    km::Handle<km::GameObject> annular_big;
    km::Handle<km::GameObject> annular_small;
    km::Handle<km::Text> tapToStart;

    void Update() override;
    void OnLoaded();
};

class LoadingView : public km::Component {
public:
    static constexpr const char* kFadeIn = "LoadingFadeIn";
    static constexpr const char* kFadeOut = "LoadingFadeOut";

    km::Handle<LoadingSlide> slide;
    km::Handle<km::Image> progress;
    km::Handle<km::Image> progress_highlight;
    km::Handle<km::GameObject> goCanvas;
    float t_FadeInOut = 0.0f;

    void Start() override;
    void showLoadingView(bool mute, const std::string& type);
    void setMute(bool) {}
    void reportProgress(float) {}

    // The last fade clip played ("" before the first).
    const std::string& LastFade() const { return lastFade_; }
    km::ClipPlayer* Anim();

private:
    void Play(const char* clip);
    km::Handle<km::ClipPlayer> _anim;
    std::string lastFade_;
};

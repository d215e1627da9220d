#pragma once
// TargetItemUI: one target's marker on the wave HUD (TargetStateContrlUI): an edge arrow (the
// marker's own object, from "Unpack/EnterArrow", with its picture and its number) and a sign on
// the HUD's track (`signSlider`, from "Unpack/targetSign").
//
// Arrow: disabled until the target's start delay has passed (that delay is not paused), then,
// every frame, placed at the left edge (-width/2, (v.y - 0.5) * hight) while the target's arrow
// root is left of the view (v = its viewport point through "UICamera"), mirrored at the right
// edge while it is right of the view, and disabled for good (moved to the world point
// (width/2, 0, 0)) once it is in view. Game over hides it.
//
// Sign: hidden at the start mark; after the start delay (`ltdDelay`, paused with the HUD) it is
// shown and slides to the end mark in the time the target's movement clip takes at its playing
// speed (`ltdContrl`); a target without a movement clip keeps it at the start mark. The marker
// counts its target as gone once: when the sign arrives or when the target is reported hit,
// whichever comes first; counting hides the sign and cancels its pending delay and slide, so a
// later report or a delay that ends afterwards changes nothing. Destroying the marker cancels
// them too. Main thread only.

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TargetObject;
class TargetStateContrlUI;

class TargetItemUI : public km::Component {
public:
    km::Handle<TargetStateContrlUI> targetUI;
    TargetObject* targetObj = nullptr;
    bool isEnable = false;
    km::Handle<km::GameObject> targetTrans;
    km::Handle<km::Image> mImage;
    km::Handle<km::GameObject> signSlider;
    // Template: the number child.
    km::Handle<km::Text> sequenceTxt;
    km::Handle<km::Camera> uiCamera;
    km::Handle<km::Canvas> mCanvas;
    km::TweenHandle ltdDelay;
    km::TweenHandle ltdContrl;
    bool isPlaying = false;
    float width = 0.0f;
    float hight = 0.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The arrow tracks `obj` from `delayTime` seconds on.
    void OnTargetActive(float delayTime, TargetObject* obj);
    // The sign slides to the local x `endPos` from `delayTime` seconds on.
    void OnPlayAni(float delayTime, float endPos, TargetObject* targetObjet);
    // A new slide of the running sign to `endPos` over `aniLength` seconds.
    void SetSignSliderSpeed(float endPos, float aniLength);
    void OnTargetDestroy();
    void OnPause(bool isPause);
    void BeforeComingIntoView();
    // Hides the arrow and its number for good (game over).
    void HideArrow();
    // Whether the marker has counted its target as gone.
    bool Counted() const { return counted_; }

    // The time the target's movement clip takes at its playing speed; 0 without a clip (or a
    // speed that is not positive).
    static float PlayTime(const TargetObject& target);

private:
    void ReadReferenceSize();
    void Slide(float endPos, float seconds);
    void SetArrowShown(bool on);

    bool counted_ = false;
    bool gameOver_ = false;
    km::TweenHandle arrowDelay_;
};

#pragma once
// UIGuidePanel: the tutorial guide of the guide edition ("UnPack/Guide"). The shooting view opens
// it (ShootView::CreatGuidePanel, only while UIManager::ExecuteGuideAni holds) and calls OnInit
// with a word set: 1 on level 1, 2 for the opening words, 3 elsewhere.
//
// Life of a panel:
// - Made: the heart is hidden (its image shows targetSprite with UIManager::isNewCrownSettle,
//   else heartSprite), `words` is emptied, the close button hidden and wired to OnClose.
// - Started: the entry clip "Guide_Animation" plays; delayTime is its length.
// - Every physics step: once `delayTime` has passed, the words are typed, one character count of
//   whole Timer x Speed at a time ("SE_TYPEWRITEING" loops from the first typing step until the
//   text is whole). On a device set to Arabic nothing is typed: the whole text shows at once.
//   When the text is whole the finger and the close button show; word set 3 first puts the heart
//   under the panel's parent, at the last character of MWords + 0.04 in x (at the text box's own
//   position for empty words).
// - OnClose (the close button): see OnClose below.
// - Completing: OnCloseGuidePanel, the panel hidden, the guide character destroyed, `done`; each
//   step runs once, even when one of them fails.
// The delayed steps belong to the panel: a panel gone before a step is due runs nothing.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ShootView;
namespace km {
class Canvas;
}

class UIGuidePanel : public km::Component {
public:
    enum class GuideWordsType { Welcomes = 0, AssistantIntroduce = 1 };

    static constexpr const char* kEntryClip = "Guide_Animation";
    static constexpr const char* kError = "guide exist error=UIGuidePanel:OnClose";
    static constexpr float kHeartShift = 0.04f;  // x, world units, beside the last character
    static constexpr float kHeartGrow = 0.3f;    // to 1.3
    static constexpr float kHeartWait = 0.2f;    // before the flight
    static constexpr float kHeartFlight = 0.5f;  // to the shooting view's marker
    static constexpr float kHeartSettle = 0.2f;  // back to 1

    km::Handle<km::Text> words;
    std::string MWords;
    std::function<void()> OnCloseGuidePanel;
    km::Handle<km::Button> btnClose;
    km::Handle<km::GameObject> go;
    km::Handle<km::GameObject> goFingerGuide;
    float Timer = 0.0f;
    bool isFinish = true;
    float Speed = 20.0f;
    km::Handle<km::GameObject> heart;
    glm::vec3 heartPos{0.0f};  // nothing reads it
    int wordOrder = -1;
    km::Handle<ShootView> view;
    std::function<void()> done;
    bool playSound = false;
    bool isInDelayTime = true;
    float mTime = 0.0f;
    float delayTime = 0.0f;
    km::TweenHandle ltd;
    km::Handle<km::ClipPlayer> mAni;
    km::Handle<km::Image> heartImg;
    std::shared_ptr<const km::Sprite> heartSprite;
    std::shared_ptr<const km::Sprite> targetSprite;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    // A panel destroyed while it types stops the looping typing sound.
    void OnDestroy() override;

    // Switches drag input off, keeps the view and the callback (`done`), makes the guide
    // character and poses it for the word set (GuideModelCtrl::SetModelState).
    void OnInit(int wordOrder, ShootView* view, std::function<void()> callback);
    // For 1..3: MWords = the localised text wordOrder + 9999 (the framework's look-up gives the
    // empty text). Nothing calls it.
    void SetWordsContent(int wordOrder);
    // Plays the sound of that SoundEnum value on the effects channel (for clip events).
    void AnimationEvent(int soundEnum);
    // The device's system language is Arabic.
    static bool IsArabic();

    // The close button: plays "UI_BUTTON" and hides the button. Then, by the running level (the
    // battle player's choosenFieldID):
    // - not 1: the level is recorded as guided (Player::SetGuideInfo), drag input on; word set 3
    //   with a heart marker on the view (its heartPos) first flies the heart: scale 0,
    //   "SE_RESULT_TROPHY", to 1.3 over 0.3 s, 0.2 s later to the marker over 0.5 s
    //   (ShootView::DoFlyHeartAni), "SE_BINGOBOARD", to 1 over 0.2 s, the heart destroyed, and
    //   only then completes;
    // - 1 with word set 2: level 1 is recorded, drag input on;
    // - 1 with another word set: nothing is recorded, drag input on (the shooter could never draw
    //   again otherwise);
    // then completes. An error on the way switches drag input on, completes and logs kError
    // followed by the message.
    void OnClose();

    // The world position of a character of a text box: the centre of the box of the character at
    // charIndex when 1 <= charIndex < the text's length in characters, else the text box's own
    // position. The character boxes are in the text's own units already, so the canvas's scale
    // does not enter.
    static glm::vec3 GetPosAtText(km::Canvas* canvas, km::Text* text, int charIndex);

private:
    static constexpr int kCompleteSteps = 4;

    void Typed();
    void StopTyping();
    void CloseSteps();
    void FlyHeart();
    void Complete();
    // Runs `step`; an error switches drag input on, completes what is left and logs.
    void Guarded(const std::function<void()>& step);
    // `step` bound to this panel: nothing once the panel is gone.
    std::function<void()> Bound(std::function<void()> step);

    int completeStep_ = 0;
};

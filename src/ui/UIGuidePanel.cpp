/*
 * Shows a guide message typed out letter by letter, and keeps dragging switched off until it is
 * closed. OnInit stores the callback and creates the guide character, Start plays the entry clip,
 * and FixedUpdate waits for that clip and then types MWords until Typed reveals the close button.
 * OnClose records the guide progress, gives dragging back and finishes in Complete, either at once
 * or after the heart has flown. Closing and its deferred steps run through Guarded, so an
 * exception there still restores dragging and runs the remaining completion steps.
 */
#include "ui/UIGuidePanel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/text/Utf8.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "frame/input/DragProcessor.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/util/FrameUtils.h"
#include "menu/guide/GuideModelCtrl.h"
#include "shooting/player/PlayerInfo.h"
#include "ui/UIManager.h"

namespace {

using Qel::Sound::SoundEnum;
using Qel::Sound::SoundManager;
using Qel::Util::DragProcessor;

// Absorbs the rounding of a timer summed from fixed steps, so 125 steps of 0.02 s at 20
// characters a second count 50 characters, not 49.
constexpr float kCountSlack = 1e-3f;

void PlayFx(SoundEnum se, bool loop = false) {
    SoundManager::Instance().PlaySoundfx(se, loop);
}

void Show(km::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

void UIGuidePanel::Awake() {
    if (km::GameObject* h = heart.Get()) h->SetActive(false);
    if (km::Image* image = heartImg.Get())
        image->SetSprite(UIManager::isNewCrownSettle ? targetSprite : heartSprite);
    // Cleared so that the template's text does not show during the entry clip.
    if (km::Text* text = words.Get()) text->SetText("");
    if (km::Button* close = btnClose.Get()) {
        close->GetGameObject()->SetActive(false);
        const km::Handle<UIGuidePanel> self = GetHandleAs<UIGuidePanel>();
        close->OnClick().Add([self] {
            if (UIGuidePanel* panel = self.Get()) panel->OnClose();
        });
    }
}

// Reads the clip's length so that typing begins when the entry clip ends. Without a clip player
// delayTime keeps the value it had.
void UIGuidePanel::Start() {
    if (km::ClipPlayer* clips = mAni.Get()) {
        delayTime = clips->GetStateLength(kEntryClip);
        clips->Play(kEntryClip);
    }
}

void UIGuidePanel::FixedUpdate() {
    const float step = static_cast<float>(km::Time::FixedDeltaTime());
    if (isInDelayTime) {
        mTime += step;
        if (mTime >= delayTime) {
            isInDelayTime = false;
            // isFinish also blocks typing before the delay is over; clearing it here lets the code
            // below run, starting in this same step.
            isFinish = false;
        }
    }
    if (isFinish) return;
    km::Text* text = words.Get();
    if (IsArabic()) {
        // No typewriter for right-to-left text: the whole words show at once.
        if (text) text->SetText(MWords);
        Typed();
        return;
    }
    // Starts the looping sound on the first typing step only; StopTyping relies on this flag to
    // know there is a loop to stop.
    if (!playSound) {
        PlayFx(SoundEnum::SE_TYPEWRITEING, true);
        playSound = true;
    }
    // Typing is over when the shown text equals MWords, so Typed runs one step after the last
    // character appears. Empty words, or a missing text object, finish at once.
    if (text && text->GetText() != MWords) {
        // Cut in decoded characters, not bytes, so a multi-byte character is never split.
        const std::u32string all = km::utf8::Decode(MWords);
        const float count = std::floor(Timer * Speed + kCountSlack);
        // With Timer 0.1 and Speed 20, count is floor(2.001) = 2 characters. The lower test keeps
        // a negative value out of the unsigned cast, and min stops at the end of the text.
        const std::size_t n = count <= 0.0f ? 0 : std::min(all.size(), static_cast<std::size_t>(count));
        text->SetText(km::utf8::Encode(std::u32string_view(all).substr(0, n)));
        Timer += step;
    } else {
        Typed();
    }
}

// Acts only while typing is under way, so Typed must call it before setting isFinish; once typing
// has finished, the call from OnDestroy does nothing.
void UIGuidePanel::StopTyping() {
    if (playSound && !isFinish)
        SoundManager::Instance().Stop(std::string(Qel::Sound::SoundEnumName(SoundEnum::SE_TYPEWRITEING)),
                                      Qel::Sound::MuteType::SoundEff);
}

void UIGuidePanel::OnDestroy() {
    StopTyping();
}

void UIGuidePanel::Typed() {
    StopTyping();
    isFinish = true;
    km::GameObject* h = heart.Get();
    if (wordOrder == 3 && h) {
        km::Transform* parent = GetTransform().GetParent();
        // Moved beside the panel, so the heart no longer depends on the panel's own transform or
        // active state; the flight's last step destroys it.
        h->GetTransform().SetParent(parent, true);
        km::Canvas* canvas =
            parent ? parent->GetGameObject()->GetComponentInParent<km::Canvas>(true) : nullptr;
        const int length = static_cast<int>(km::utf8::Decode(MWords).size());
        // The last character's index is the length less one, counted in decoded characters.
        const glm::vec3 at = GetPosAtText(canvas, words.Get(), length - 1);
        h->GetTransform().SetPosition(at + glm::vec3(kHeartShift, 0.0f, 0.0f));
        h->SetActive(true);
    }
    Show(goFingerGuide.Get(), true);
    if (km::Button* close = btnClose.Get()) close->GetGameObject()->SetActive(true);
}

void UIGuidePanel::OnInit(int order, ShootView* shootView, std::function<void()> callback) {
    // Within this class, dragging comes back only through CloseSteps or the failure path of
    // Guarded, so an opened panel has to be closed through OnClose.
    DragProcessor::SetActivated(false);
    view = shootView ? shootView->GetHandleAs<ShootView>() : km::Handle<ShootView>();
    done = std::move(callback);
    km::GameObject* character = UnPackTemplates::Instantiate(std::string(ResourcePaths::GuideCharacter));
    go = character ? character->GetHandle() : km::Handle<km::GameObject>();
    wordOrder = order;
    if (character)
        if (GuideModelCtrl* model = character->GetComponent<GuideModelCtrl>()) model->SetModelState(order);
}

void UIGuidePanel::SetWordsContent(int order) {
    // Orders 1, 2 and 3 read the language entries 10000, 10001 and 10002; any other order keeps
    // the words already set.
    if (order >= 1 && order <= 3) MWords = Qel::Util::FrameUtils::GetLanguage(order + 9999);
}

// soundEnum must be the number of a SoundEnum entry, as it is cast directly.
void UIGuidePanel::AnimationEvent(int soundEnum) {
    PlayFx(static_cast<SoundEnum>(soundEnum));
}

bool UIGuidePanel::IsArabic() {
    return km::Device::Language() == km::SystemLanguage::Arabic;
}

void UIGuidePanel::OnClose() {
    Guarded([this] { CloseSteps(); });
}

void UIGuidePanel::CloseSteps() {
    PlayFx(SoundEnum::UI_BUTTON);
    // Hidden first, so a second press cannot start the closing again while the heart is flying.
    if (km::Button* close = btnClose.Get()) close->GetGameObject()->SetActive(false);
    ShootView* shootView = view.Get();
    const std::shared_ptr<PlayerInfo> player = shootView ? shootView->Player() : nullptr;
    // Level 0 stands for a missing view or player; dragging still comes back, but no progress is
    // recorded.
    const int level = player ? player->choosenFieldID : 0;
    if (level != 1) {
        if (level > 0) corvane::Player::instance().SetGuideInfo(level);
        DragProcessor::SetActivated(true);
        if (wordOrder == 3 && shootView && shootView->heartPos.Get() && heart.Get()) {
            FlyHeart();
            // Complete is left to the end of the flight; calling it here would deactivate the
            // panel and run the callback too early.
            return;
        }
    } else {
        // On field 1 progress is recorded only when the message of order 2 closes, whereas other
        // fields record their number whichever message it was.
        if (wordOrder == 2) corvane::Player::instance().SetGuideInfo(1);
        DragProcessor::SetActivated(true);
    }
    Complete();
}

// Grows the heart from nothing to 1.3, waits, flies it to the marker, settles it to 1.0, then
// destroys it and completes. The heart must exist, which CloseSteps checks. Each stage starts in
// the previous one's end callback, so every branch has to lead to Complete.
void UIGuidePanel::FlyHeart() {
    km::GameObject* h = heart.Get();
    h->GetTransform().SetLocalScale(glm::vec3(0.0f));
    PlayFx(SoundEnum::SE_RESULT_TROPHY);
    ltd = km::Tweens::Scale(h, glm::vec3(1.3f), kHeartGrow);
    ltd.OnComplete(Bound([this] {
        ltd = km::Tweens::DelayedCall(
            GetGameObject(), kHeartWait, Bound([this] {
                ShootView* shootView = view.Get();
                km::GameObject* marker = shootView ? shootView->heartPos.Get() : nullptr;
                // The view or its marker may have gone during the wait; the panel then completes
                // without a flight.
                if (!shootView || !marker) {
                    Complete();
                    return;
                }
                shootView->DoFlyHeartAni(heart.Get(), &marker->GetTransform(), kHeartFlight, Bound([this] {
                                             PlayFx(SoundEnum::SE_BINGOBOARD);
                                             km::GameObject* flown = heart.Get();
                                             ltd = flown ? km::Tweens::Scale(flown, glm::vec3(1.0f),
                                                                             kHeartSettle)
                                                         : km::TweenHandle();
                                             const auto settle = Bound([this] {
                                                 if (km::GameObject* h = heart.Get())
                                                     km::GameObject::Destroy(h);
                                                 Complete();
                                             });
                                             // With no live tween there is no end callback to wait
                                             // for, so the last step is run directly.
                                             if (ltd.IsAlive())
                                                 ltd.OnComplete(settle);
                                             else
                                                 settle();
                                         }));
            }));
    }));
}

void UIGuidePanel::Complete() {
    while (completeStep_ < kCompleteSteps) {
        // The counter is raised before the step runs, so a step that throws is not repeated: if
        // step 1 fails, the next call continues with step 2. It also makes a repeated call
        // harmless once all steps are done.
        switch (completeStep_++) {
            case 0:
                if (OnCloseGuidePanel) OnCloseGuidePanel();
                break;
            case 1:
                GetGameObject()->SetActive(false);
                break;
            case 2:
                if (km::GameObject* character = go.Get()) km::GameObject::Destroy(character);
                break;
            default:
                if (done) done();
                break;
        }
    }
}

// Runs a step and, if it throws, brings the panel to its end. The loop below terminates because
// each call to Complete advances the counter even when its step fails.
void UIGuidePanel::Guarded(const std::function<void()>& step) {
    std::string error;
    try {
        step();
        return;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown error";
    }
    DragProcessor::SetActivated(true);
    // Each completion step runs once; one that fails again is passed over.
    while (completeStep_ < kCompleteSteps) {
        try {
            Complete();
        } catch (...) {
        }
    }
    km::Log::Errorf("{} {}", kError, error);
}

// Wraps a step for use as a deferred callback: it does nothing once the panel is destroyed, and
// otherwise runs under Guarded, because an exception in a later callback is outside the try block
// of OnClose.
std::function<void()> UIGuidePanel::Bound(std::function<void()> step) {
    const km::Handle<UIGuidePanel> self = GetHandleAs<UIGuidePanel>();
    return [self, step = std::move(step)] {
        if (UIGuidePanel* panel = self.Get()) panel->Guarded(step);
    };
}

// Returns a world position, the centre of the character's box. Index 0 or below, or one past the
// boxes, gives the text's own origin, so a one-character text uses the origin too.
glm::vec3 UIGuidePanel::GetPosAtText(km::Canvas* /*canvas*/, km::Text* text, int charIndex) {
    if (!text) return glm::vec3(0.0f);
    glm::vec2 local(0.0f);
    if (charIndex >= 1) {
        const std::vector<km::UiRect> boxes = text->GetCharBoxes();
        if (static_cast<std::size_t>(charIndex) < boxes.size()) local = boxes[charIndex].Center();
    }
    return text->GetTransform().TransformPoint({local.x, local.y, 0.0f});
}

KM_COMPONENT(UIGuidePanel, "UIGuidePanel", km::Field("words", &UIGuidePanel::words),
             km::Field("MWords", &UIGuidePanel::MWords), km::Field("btnClose", &UIGuidePanel::btnClose),
             km::Field("goFingerGuide", &UIGuidePanel::goFingerGuide),
             km::Field("Speed", &UIGuidePanel::Speed), km::Field("heart", &UIGuidePanel::heart),
             km::Field("mAni", &UIGuidePanel::mAni), km::Field("heartImg", &UIGuidePanel::heartImg),
             km::Field("heartSprite", &UIGuidePanel::heartSprite),
             km::Field("targetSprite", &UIGuidePanel::targetSprite),
             km::Op("OnClose", &UIGuidePanel::OnClose),
             km::Op("AnimationEvent", &UIGuidePanel::AnimationEvent));

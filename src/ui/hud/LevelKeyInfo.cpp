/*
 * Plays the drop of a key from a hit point into a slot of the key row. OnFallKey stores the
 * present key count in `index`, shows the row and, after a delay, has OnDropKey make a hidden key
 * that Fly animates. Fly chains three steps through completions: hold over the hit, move to the
 * slot, then swap the key for the slot's own picture. The steps share handles to the key and the
 * slot, and each checks what it needs again, since the HUD may end between them.
 */
#include "ui/hud/LevelKeyInfo.h"

#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ResourcePaths.h"
#include "frame/sound/SoundManager.h"

namespace {

void PlayEffect(const char* name) {
    Qel::Sound::SoundManager::Instance().Play(name, Qel::Sound::MuteType::SoundEff, false, 1.0f);
}

void PlayClip(km::GameObject* o, const char* clip) {
    if (auto* player = o ? o->GetComponent<km::ClipPlayer>() : nullptr) player->Play(clip);
}

// A missing object or player counts as length 0, so the waits built on it shrink to their fixed
// extra time.
float ClipLength(km::GameObject* o, const char* clip) {
    const auto* player = o ? o->GetComponent<km::ClipPlayer>() : nullptr;
    return player ? player->GetStateLength(clip) : 0.0f;
}

}  // namespace

void LevelKeyInfo::Start() {
    ReadCanvas();
}

void LevelKeyInfo::ReadCanvas() {
    ShootView* v = view.Get();
    km::Canvas* canvas = v ? v->GetGameObject()->GetComponentInParent<km::Canvas>(true) : nullptr;
    if (!canvas) return;
    mCamera = canvas->worldCamera;
    // Without a scaler, width and height keep the values they had.
    if (const auto* scaler = canvas->GetGameObject()->GetComponent<km::CanvasScaler>()) {
        width = scaler->referenceResolution.x;
        height = scaler->referenceResolution.y;
    }
}

glm::vec3 LevelKeyInfo::ScreenPoint(const glm::vec3& p) const {
    const km::Camera* cam = mCamera.Get();
    // Without a camera the result is the zero position, which is also where a point at the
    // viewport's centre lands.
    if (!cam) return glm::vec3(0.0f);
    const glm::vec3 v = cam->WorldToViewportPoint(p);
    return {(v.x - 0.5f) * width, (v.y - 0.5f) * height, 0.0f};
}

void LevelKeyInfo::OnFallKey(glm::vec3 hitPos) {
    // Start may have run before the canvas had a camera, so the read is tried again here.
    if (!mCamera) ReadCanvas();
    // The count doubles as the index of the slot to fill: with 2 keys, slots 0 and 1 are shown as
    // filled and the new key flies to slot 2.
    index = corvane::Player::instance().Keys();
    const int slots = static_cast<int>(mList.size());
    if (index <= 2 && index <= slots)
        for (int i = 0; i < index; ++i)
            if (km::GameObject* slot = mList[static_cast<size_t>(i)].Get()) slot->SetActive(true);
    if (km::ClipPlayer* ani = mAni.Get()) ani->Play(kPointClip);
    const km::Handle<LevelKeyInfo> self = GetHandleAs<LevelKeyInfo>();
    corvane::Game::DelayedCall(
        [self, hitPos] {
            if (LevelKeyInfo* k = self.Get()) k->OnDropKey(hitPos);
        },
        kDropDelay, this);
}

void LevelKeyInfo::OnDropKey(glm::vec3 hitPos) {
    ShootView* v = view.Get();
    km::Transform* parent = v ? &v->GetGameObject()->GetTransform() : &GetGameObject()->GetTransform();
    km::GameObject* key = km::Instantiate(ResourcePaths::LevelKey, parent);
    if (!key) return;
    // Hidden until Fly accepts it; if Fly returns early, the key stays unseen.
    key->SetActive(false);
    Fly(key->GetHandle(), hitPos);
}

void LevelKeyInfo::Fly(km::Handle<km::GameObject> key, glm::vec3 hitPos) {
    const int slots = static_cast<int>(mList.size());
    // An empty row or a count beyond the last slot ends the flight here: with three slots, an
    // index of 3 has no target.
    if (slots == 0 || index >= slots || index < 0) return;
    km::GameObject* k = key.Get();
    if (!k) return;
    // The slot is fixed at launch, so a later change of `index` does not redirect a key in flight.
    const km::Handle<km::GameObject> slot = mList[static_cast<size_t>(index)];
    k->SetActive(true);
    PlayEffect("SE_OPEN_BOX");
    PlayClip(k, kBeginClip);
    const km::Handle<LevelKeyInfo> self = GetHandleAs<LevelKeyInfo>();
    // The tweens are tied to this component's object and not to the key, so each step has to test
    // the key's handle itself.
    const km::TweenTarget owner(GetGameObject());
    const auto place = [self, key, hitPos](float) {
        LevelKeyInfo* c = self.Get();
        km::GameObject* o = key.Get();
        if (c && o) o->GetTransform().SetLocalPosition(c->ScreenPoint(hitPos));
    };
    km::Tweens::Value(0.0f, 50.0f, ClipLength(k, kBeginClip) + kPopExtra, place, owner)
        .OnComplete([self, key, slot, owner] {
            km::GameObject* o = key.Get();
            km::GameObject* s = slot.Get();
            if (!self.Get() || !o) return;
            PlayEffect("UI_STAGE_INFO");
            // Both ends are world positions read once the hold is over. If the slot is gone, `to`
            // equals `from` and the key stays where it is for the flight's time.
            const glm::vec3 from = o->GetTransform().GetPosition();
            const glm::vec3 to = s ? s->GetTransform().GetPosition() : from;
            km::Tweens::Value(
                0.0f, 1.0f, kFlight,
                [key, from, to](float t) {
                    // Linear from `from` at t 0 to `to` at t 1; 0.5 is the midpoint.
                    if (km::GameObject* m = key.Get()) m->GetTransform().SetPosition(from + (to - from) * t);
                },
                owner)
                .OnComplete([self, key, slot, owner] {
                    km::GameObject* m = key.Get();
                    if (!self.Get() || !m) return;
                    PlayEffect("SE_GETCURRENCY");
                    PlayClip(m, kFinishClip);
                    // The slot waits for the landing clip, then appears in the same callback that
                    // hides the key, so the two change places without a gap.
                    km::Tweens::DelayedCall(owner, ClipLength(m, kFinishClip) + kLandExtra,
                                            [self, key, slot] {
                                                LevelKeyInfo* c = self.Get();
                                                if (!c) return;
                                                if (km::GameObject* s = slot.Get()) s->SetActive(true);
                                                if (km::GameObject* m = key.Get()) m->SetActive(false);
                                                if (km::ClipPlayer* ani = c->mAni.Get())
                                                    ani->Play(kPointDisappearClip);
                                            });
                });
        });
}

// `index`, the camera and the canvas size are left out, as they are filled at run time.
KM_COMPONENT(LevelKeyInfo, "LevelKeyInfo", km::Field("mList", &LevelKeyInfo::mList),
             km::Field("mAni", &LevelKeyInfo::mAni), km::Field("view", &LevelKeyInfo::view));

/*
 * Shows an obstacle in a cue panel and reports back once the player closes it. ShowObstacleCue
 * loads the model hidden, plays the panel clip and schedules PlaceModel for the clip's end.
 * Closing goes through OnCloseExhibition, which for the Woman kind first flies a heart to
 * mTransPos and for other kinds finishes at once. Both paths end in OnExhibitionComplete, which
 * destroys the model and panel and runs the caller's job.
 */
#include "targets/cues/ObstacleInfo.h"

#include "battle/view/BaseShootView.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/sound/SoundManager.h"

namespace {

using Prompt = corvane::TargetController::TargetPromptType;
using Kind = corvane::TargetController::ObstacleType;
using Qel::Sound::SoundEnum;

constexpr const char* kObstaclePath = "Prefabs/Obstacle/";
constexpr const char* kFigureModel = "Woman_Warrior";
constexpr float kHeartPause = 0.5f;
constexpr float kHeartFlight = 0.3f;

void PlaySound(SoundEnum se) {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(se, false);
}

}  // namespace

void ObstacleInfo::Start() {
    if (km::Button* b = btn.Get()) {
        const km::Handle<ObstacleInfo> self = GetHandleAs<ObstacleInfo>();
        b->OnClick().Add([self] {
            if (ObstacleInfo* info = self.Get()) info->OnCloseExhibition();
        });
    }
}

void ObstacleInfo::ShowObstacleCue(const std::string& modelName, corvane::TargetController* ctrl,
                                   std::function<void()> job) {
    // Without a controller the panel stays as it was, and the job is neither kept nor run.
    if (!ctrl) return;
    // The panel is kept hidden in its view until a cue starts.
    GetGameObject()->SetActive(true);
    OnComplete = std::move(job);
    type = ctrl->promptType;
    obstacleType = ctrl->TcType;
    LoadObstacleModel(modelName);
    float delay = 0.0f;
    const char* clip = type == Prompt::ForbidAttack ? "ObstacleCueAni"
                       : type == Prompt::CanAttack  ? "ObstacleCanAttackAni"
                                                    : nullptr;
    // With no clip player, or a prompt type without a clip, the delay stays 0 and PlaceModel is
    // still scheduled.
    if (km::ClipPlayer* a = animation.Get(); a && clip) {
        a->Play(clip);
        delay = a->GetStateLength(clip);
    }
    PlaySound(SoundEnum::UI_TURN_OUT);
    const km::Handle<ObstacleInfo> self = GetHandleAs<ObstacleInfo>();
    cor = corvane::Game::DelayedCall(
        [self] {
            if (ObstacleInfo* info = self.Get()) info->PlaceModel();
        },
        delay);
}

void ObstacleInfo::LoadObstacleModel(const std::string& modelName) {
    // The Woman kind ignores the name passed in and uses the fixed figure model.
    const std::string used = obstacleType == Kind::Woman ? std::string(kFigureModel) : modelName;
    const auto asset = Qel::Loader::ResLoaderMgr::Instance().Load(
        kObstaclePath + used, "", Qel::Loader::ResCacheMode::No_Cache | Qel::Loader::ResCacheMode::Template);
    const auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    // A failed load and an asset that is not a template both end here. go_Obstacle is left unset,
    // so PlaceModel later shows nothing.
    if (!tmpl) {
        km::Log::Errorf("LoadObstacleModel:name={}", used);
        return;
    }
    km::GameObject* model = km::Instantiate(*tmpl);
    model->SetActive(false);
    go_Obstacle = model->GetHandle();
}

void ObstacleInfo::PlaceModel() {
    // The delayed call has now run; clearing its handle keeps OnExhibitionComplete from cancelling
    // a spent call.
    cor = {};
    km::GameObject* model = go_Obstacle.Get();
    if (!model) return;
    // The rotation comes from the target root of the view that holds this panel. If any link is
    // missing, the model keeps the rotation it was created with.
    if (km::Transform* parent = GetTransform().GetParent())
        if (const auto* view = parent->GetGameObject()->GetComponent<BaseShootView>())
            if (const km::GameObject* root = view->transTarget.Get())
                model->GetTransform().SetRotation(root->GetTransform().GetRotation());
    if (const km::GameObject* point = mTransPoint.Get())
        model->GetTransform().SetPosition(point->GetTransform().GetPosition());
    model->SetActive(true);
    PlaySound(SoundEnum::UI_BUTTON);
}

void ObstacleInfo::OnCloseExhibition() {
    if (obstacleType != Kind::Woman) {
        OnExhibitionComplete();
        return;
    }
    // Stops the button from taking further clicks, which would each start another heart while the
    // first is in flight.
    if (km::Button* b = btn.Get())
        if (auto* image = b->GetGameObject()->GetComponent<km::Image>()) image->raycastTarget = false;
    km::GameObject* model = go_Obstacle.Get();
    km::Transform* start =
        model && model->GetTransform().GetChildCount() > 0 ? model->GetTransform().GetChild(0) : nullptr;
    // The heart needs a child of the model to start from, a template and a destination; lacking
    // one of them, the cue finishes without the animation.
    if (!start || !heart3D || !mTransPos.Get()) {
        OnExhibitionComplete();
        return;
    }
    km::GameObject* heart = km::Instantiate(*heart3D, start->GetPosition(), glm::identity<glm::quat>());
    heart->GetTransform().SetLocalRotation(start->GetRotation());
    heart->GetTransform().SetLocalScale(glm::vec3(0.0f));
    // Copied now, so the flight does not need the mTransPos object to live until it starts.
    const glm::vec3 target = mTransPos.Get()->GetTransform().GetPosition();
    km::ClipPlayer* clips = heart->GetComponent<km::ClipPlayer>();
    const float showLength = clips ? clips->GetStateLength("HeartAniShow") : 0.0f;
    const float missLength = clips ? clips->GetStateLength("HearAniMiss") : 0.0f;
    if (clips) clips->Play("HeartAniShow");
    PlaySound(SoundEnum::SE_SCORE_SHOW);
    const km::Handle<km::GameObject> heartHandle = heart->GetHandle();
    const km::Handle<ObstacleInfo> self = GetHandleAs<ObstacleInfo>();
    // Each stage starts the next: a show clip of 1 s puts the flight at 1.5 s and the arrival at
    // 1.8 s, when the miss clip begins. Every stage checks the heart's handle again, since it may
    // be gone by then.
    km::Tweens::DelayedCall(showLength + kHeartPause, [self, heartHandle, target, missLength] {
        km::GameObject* h = heartHandle.Get();
        if (!h) return;
        km::Tweens::Scale(h, glm::vec3(1.0f), kHeartFlight);
        km::Tweens::Move(h, target, kHeartFlight).OnComplete([self, heartHandle, missLength] {
            km::GameObject* flown = heartHandle.Get();
            if (!flown) return;
            if (auto* c = flown->GetComponent<km::ClipPlayer>()) c->Play("HearAniMiss");
            PlaySound(SoundEnum::SE_RESULT_TROPHY);
            km::Tweens::DelayedCall(missLength, [self, heartHandle] {
                // The panel may already be gone, so the heart is destroyed separately and not left
                // behind.
                if (ObstacleInfo* info = self.Get()) info->OnExhibitionComplete();
                if (km::GameObject* g = heartHandle.Get()) km::GameObject::Destroy(g);
            });
        });
    });
}

void ObstacleInfo::OnExhibitionComplete() {
    // Several routes lead here, such as a repeated close or the end of the heart animation; the
    // flag lets the job run only once.
    if (completed_) return;
    completed_ = true;
    if (km::GameObject* model = go_Obstacle.Get()) km::GameObject::Destroy(model);
    km::GameObject::Destroy(GetGameObject());
    if (OnComplete) {
        // Moved to a local and cleared before the call, so the member no longer holds the job
        // while it runs.
        const std::function<void()> job = std::move(OnComplete);
        OnComplete = nullptr;
        job();
    }
    // Still set only when the cue is closed before PlaceModel has run; cancelling drops that
    // pending call.
    if (!cor.IsNull()) corvane::Game::CancelCall(cor);
    cor = {};
}

KM_COMPONENT(ObstacleInfo, "ObstacleInfo", km::Field("animation", &ObstacleInfo::animation),
             km::Field("btn", &ObstacleInfo::btn), km::Field("mTransPos", &ObstacleInfo::mTransPos),
             km::Field("heart3D", &ObstacleInfo::heart3D),
             km::Field("mTransPoint", &ObstacleInfo::mTransPoint),
             km::Op("OnCloseExhibition", &ObstacleInfo::OnCloseExhibition));

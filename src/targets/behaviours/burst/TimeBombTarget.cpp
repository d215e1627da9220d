/*
 * Runs a bomb from burning fuse to removal. Each frame that is not held burns the fuse and then
 * redraws the display, and both a spent fuse and death() end in Crushing(), where hasBlown lets
 * the blast through once. The blast hides the shell, throws the chunks and schedules Destroy(),
 * which retires the target and may open the next round. AutoDestroy, AutoDestTime and hasBlown
 * carry the state between these steps, and Start() must run first to supply the sound that the
 * blast plays.
 */
#include "targets/behaviours/burst/TimeBombTarget.h"

#include <cstdio>

#include "battle/match/ShootMediator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/DelayedCalls.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "frame/sound/SoundController.h"
#include "frame/sound/SoundManager.h"
#include "frame/uifx/OrvexAnimUtility.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"

namespace {
constexpr int kFuseAidKey = 'z';
}

void TimeBombTarget::Start() {
    mAudioSource = corvane::PrepareCrush(*GetGameObject(), HidingObjs, draw);
}

void TimeBombTarget::Update() {
    // A held bomb skips everything below, so its display freezes along with the fuse and the
    // editor key has no effect.
    if (isStop) return;
    if (km::Application::IsEditor() && km::Input::GetKey(kFuseAidKey)) {
        AutoDestroy = true;
        // Set again each frame while the key is down, so the last 0.2 s normally run out only
        // after it is released.
        AutoDestTime = 0.2f;
    }
    CheckDestroyTime();
    SetText();
}

void TimeBombTarget::CheckDestroyTime() {
    if (!AutoDestroy) return;
    AutoDestTime -= static_cast<float>(km::Time::DeltaTime());
    // Crushing() clears AutoDestroy, so this branch is not entered again on later frames, and the
    // SetText() that follows in the same frame already shows 00:00.
    if (AutoDestTime <= 0.0f) Crushing();
}

void TimeBombTarget::SetText() {
    km::Text* text = TimeText.Get();
    if (!text) return;
    const float left = AutoDestroy ? std::max(AutoDestTime, 0.0f) : 0.0f;
    const int whole = static_cast<int>(left);
    // Both casts truncate: 2.25 s left gives whole 2 and hundredths 25, shown as 02:25.
    const int hundredths = static_cast<int>((left - static_cast<float>(whole)) * 100.0f);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", whole, hundredths);
    text->SetText(buf);
    // Tests AutoDestTime itself, not the value on display: a bomb killed with 8 s left shows 00:00
    // without turning red.
    if (AutoDestTime < 3.0f) {
        text->color = glm::vec4(1, 0, 0, 1);
        if (km::Image* c = clock.Get()) c->color = glm::vec4(1, 0, 0, 1);
    }
}

float TimeBombTarget::hit(ShootResult*, ShootData*, int) {
    OrvexAnimUtility::SafePlay(GetGameObject()->GetComponent<km::ClipPlayer>(), "hit");
    return 0.0f;
}

float TimeBombTarget::death(ShootResult*, ShootData*) {
    Crushing();
    return time;
}

void TimeBombTarget::Crushing() {
    // Blowing burns the fuse out: a killed bomb does not blow a second time when it would reach 0.
    AutoDestroy = false;
    // The fuse is cleared before this test, so a repeated call also stops a fuse that the editor
    // key has lit again.
    if (hasBlown) return;
    hasBlown = true;
    km::GameObject* own = GetGameObject();
    corvane::CrushShell(*own, HidingObjs, FX, mAudioSource);

    const TargetObject* frameOf = targetObj && targetObj->FatherObj ? targetObj->FatherObj : targetObj;
    // The inner call supplies the fallback of the outer one, which gives the order parent's model,
    // own model, bomb object.
    const km::Transform& frame = corvane::ModelTransform(frameOf, corvane::ModelTransform(targetObj, *own));
    BombEff();
    corvane::ThrowChunks(Chunks, frame.Up(), frame.Forward(), frame.Right(), ExplosionForce, ChunksRotation,
                         false, draw);
    // Detached only after the throw, which still reads its axes from the models as they were
    // placed.
    if (targetObj && targetObj->FatherObj)
        if (TargetData* shape = targetObj->m_shape.Get())
            shape->GetGameObject()->GetTransform().SetParent(nullptr, true);
    // The name must match the Op registered at the end of the file. death() answers the same
    // `time`, so its caller is told the delay used here.
    if (DestroyAftertime) km::DelayedCalls::Invoke(*this, "Destroy", time);
}

void TimeBombTarget::BombEff() {
    Qel::Sound::SoundManager::Instance().Play("BOMB_IN_BARREL", Qel::Sound::MuteType::SoundEff, false, 1.0f);
    for (const auto& h : bombPars)
        if (km::ParticleSystem* p = h.Get()) {
            p->GetGameObject()->SetActive(true);
            p->Play();
        }
}

void TimeBombTarget::Destroy() {
    GetGameObject()->SetActive(false);
    if (!targetObj) return;
    // Comes before the round check below, so that check runs with this target already destroyed.
    targetObj->DestroyTarget(false);
    ShootMediator* mediator = targetObj->mediator();
    if (!mediator || mediator->isMatchEnd || mediator->HasPendingEnd() || !mediator->CurPlayer) return;
    const std::shared_ptr<TargetManager> mgr = TargetManager::Instance();
    if (mgr && mgr->checkRoundTarget(mediator->CurPlayer->curRound)) mediator->NextRoundStart(false);
}

KM_COMPONENT(TimeBombTarget, "TimeBombTarget", km::Field("Chunks", &TimeBombTarget::Chunks),
             km::Field("HidingObjs", &TimeBombTarget::HidingObjs),
             km::Field("ExplosionForce", &TimeBombTarget::ExplosionForce),
             km::Field("ChunksRotation", &TimeBombTarget::ChunksRotation),
             km::Field("DestroyAftertime", &TimeBombTarget::DestroyAftertime),
             km::Field("time", &TimeBombTarget::time), km::Field("FX", &TimeBombTarget::FX),
             km::Field("AutoDestroy", &TimeBombTarget::AutoDestroy),
             km::Field("AutoDestTime", &TimeBombTarget::AutoDestTime),
             km::Field("TimeText", &TimeBombTarget::TimeText), km::Field("clock", &TimeBombTarget::clock),
             km::Field("bombPars", &TimeBombTarget::bombPars), km::Op("Destroy", &TimeBombTarget::Destroy));

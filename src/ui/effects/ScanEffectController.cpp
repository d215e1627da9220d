/*
 * Advances a scan distance over time and passes it to a material through which the camera image is
 * copied. The flag that says a scan runs is shared by all instances, while distance and elapsed
 * time belong to each instance. Update moves the scan and LateUpdate draws with the result.
 */
#include "ui/effects/ScanEffectController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Resettable.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {
bool& Scanning() {
    static km::Resettable<bool> s("ScanEffectController::mIsScanning", km::ResetLayer::Game);
    return *s;
}
}  // namespace

void ScanEffectController::BeginScan() {
    Scanning() = true;
}

bool ScanEffectController::IsScanning() {
    return Scanning();
}

void ScanEffectController::Start() {
    if (km::Camera* cam = GetGameObject()->GetComponent<km::Camera>()) cam->depthTexture = true;
    Scanning() = false;
}

void ScanEffectController::Update() {
    if (Scanning()) {
        const float dt = static_cast<float>(km::Time::DeltaTime());
        mDis += dt * velocity;
        scanTimeDelta += dt;
        // With the defaults and frames of 0.5 s, the scan still runs at 2.0 s with distance 10;
        // the next frame reaches 2.5 s and resets the distance before LateUpdate could draw 12.5.
        if (scanTimeDelta > scanDuring) {
            Scanning() = false;
            scanTimeDelta = 0.0f;
            mDis = 0.0f;
        }
    }
    // Polled after the step, so a scan started here first grows in the next frame, and a held key
    // restarts a scan that has just ended.
    if (km::Input::GetKey(km::KeyCode::A)) BeginScan();
}

void ScanEffectController::LateUpdate() {
    km::Camera* cam = GetGameObject()->GetComponent<km::Camera>();
    if (!cam || !cam->IsActiveAndEnabled()) return;
    if (scanMat) scanMat->SetFloat("_ScanDistance", mDis);
    cam->Blit(scanMat);
}

KM_COMPONENT(ScanEffectController, "ScanEffectController",
             km::Field("scanMat", &ScanEffectController::scanMat),
             km::Field("velocity", &ScanEffectController::velocity),
             km::Field("scanDuring", &ScanEffectController::scanDuring));

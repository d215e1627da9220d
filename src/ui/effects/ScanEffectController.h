#pragma once
// ScanEffectController: an expanding scan line drawn over its camera's image. When first active
// the camera renders a depth texture and no scan runs. BeginScan() (shared by every instance)
// starts a scan; holding the key A starts one too. While scanning, the distance grows by
// `velocity` per second; once the scan has run longer than `scanDuring` it ends and the distance
// and time go back to 0. Every rendered frame (the camera enabled) the material's
// "_ScanDistance" is set to the distance and the image is copied to the output through
// `scanMat`. Main thread only.

#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

class ScanEffectController : public km::Component {
public:
    km::MaterialRef scanMat;
    float velocity = 5.0f;
    float scanDuring = 2.0f;
    float scanTimeDelta = 0.0f;
    float mDis = 0.0f;

    static void BeginScan();
    static bool IsScanning();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

#pragma once
// FlyIconAnim: a burst of reward icons thrown from `LocalPosStart` that fall into
// `LocalPosEnd` (local positions under `Container`). Play copies `ImgClone` `Count` times;
// each copy is thrown along the burst angle `Rotate` (drawn in [0, pi] when 0) spread by up to
// pi/3, with a rise of 30..40 that loses `SpeedDown` a frame while above 10, then homes on the
// end point at a speed growing by `SpeedUp` a frame up to `SpeedMax`; within `CheckMax`
// (|dx| + |dy|) it has arrived: hidden and dropped, `ItemCall` runs. The next burst starts pi /
// Count further on. Stop (also when the last icon arrives, and at destruction) destroys the
// copies left, restores `Rotate` and runs `Complete`. Steps are per frame, not scaled by time.
// Main thread only.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "rewards/fly/FlyIconData.h"

class FlyIconAnim : public km::Component {
public:
    float Rotate = 0.0f;
    float Count = 10.0f;
    km::Handle<km::GameObject> ImgClone;
    km::Handle<km::GameObject> Container;
    km::Handle<km::GameObject> LocalPosStart;
    km::Handle<km::GameObject> LocalPosEnd;
    bool IsUpdate = false;
    float BaseRotate = 0.0f;
    glm::vec3 TempVec3{0.0f};
    FlyIconData TempItem;
    std::vector<FlyIconData> DataList;
    float SpeedUp = 1.0f;
    float SpeedDown = 7.0f;
    float SpeedMax = 60.0f;
    float CheckMax = 40.0f;
    std::function<void()> ItemCall;
    std::function<void()> Complete;

    void Play();
    void Stop();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

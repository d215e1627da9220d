#pragma once
// N2Controller: a gas cloud. InitData stores its manager, radius, buff and round, plays `gasSound`
// (sound effects on), starts the cloud effect and records the real-time clock. While it runs, once
// more than 1 s of real time has passed since the last look, it looks through the remaining
// enemies of its round and adds its buff to the chosen monster (when alive and carrying a buff
// manager). It chooses none, and the radius is never compared, so no buff is ever added.
//
// The cloud (`effectPrefab`, unparented at the controller's position, no rotation) plays all its
// particle systems; after their longest duration the cloud stops updating, `gasSound` stops
// (sound effects on) and the controller's own object is destroyed. The cloud instance destroys
// itself after the same time.

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class AudioSource;
class Template;
}  // namespace km
class TargetManager;
class TargetObject;

class N2Controller : public km::Component {
public:
    std::shared_ptr<const km::Template> effectPrefab;
    float mAttackRadius = 0.0f;
    int32_t mTrigerBuffID = 0;
    km::Handle<km::AudioSource> gasSound;
    TargetManager* mTargetMgr = nullptr;
    bool mUpdate = false;
    // The monster to buff; nothing selects one.
    TargetObject* mTarget = nullptr;
    int32_t mRound = 0;
    double mLastUpdate = 0.0;

    void InitData(TargetManager* targetMgr, float radius, int32_t buffID, int32_t round);
    void PlayEffect();
    void Update() override;
};

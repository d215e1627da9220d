#pragma once
// corvane::BulletController: a bullet template's component that switches its flying, tail and hit
// effects by weapon id. The effect objects in specTailingEffects and specHitEffects are named by
// weapon id; when the component is made each goes into its map under its name's integer value. A
// name that is not a whole integer is skipped with one log line; of two objects with the same id
// the first is kept.
// - OnFire(shot): the shot is held; for weapon type Riflt the common flying effect shows and the
//   bullet's object is activated 0.1 s later; a tail mapped for the weapon hides the common
//   effect and shows.
// - OnMiss: hides the common effect and the bullet's object; a held shot shows its hit effect.
// - OnDone: hides the common effect; a held shot shows its hit effect and hides its tail.
// - ShowSpecHitEffect(shot): the weapon's hit effect shows, detached from its parent, at the
//   shot's fireDestPos with scale 1.
// - OnReuse: forgets the shot and hides the common effect, the object and every effect.
// Nothing in the game fires these (see ArcheryAdapter). Main thread only.

#include <map>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "shooting/record/ShootData.h"

namespace corvane {

class BulletController : public km::Component {
public:
    static constexpr float kShowDelay = 0.1f;

    km::Handle<km::GameObject> commonFlyingEffect;
    std::vector<km::Handle<km::GameObject>> specTailingEffects;
    std::map<int32_t, km::Handle<km::GameObject>> specTailingEffectDic;
    std::vector<km::Handle<km::GameObject>> specHitEffects;
    std::map<int32_t, km::Handle<km::GameObject>> specHitEffectDic;
    std::optional<ShootData> currShootData;

    void OnFire(const ShootData& data);
    void OnMiss();
    void OnDone();
    void OnReuse();
    void ShowSpecHitEffect(const ShootData& data);
    void HideSpecEffects();

    void Awake() override;
};

}  // namespace corvane

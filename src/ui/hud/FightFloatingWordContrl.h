#pragma once
// FightFloatingWordContrl: the floating words of the in-round HUD, a component of the shoot-root
// panel that lives for one match (the view keeps it as floatingWordContrl). It puts short-lived
// items on the HUD canvas at the canvas point of a world point (ui/hud/FloatingWordFlight.h):
//
//   FloatingWords(currency, target)   a currency word (a pooled TextItem of the currency's type,
//                                     frame/util/ObjectPool.h) over the target's arrow root; no
//                                     pool item, nothing.
//   FloatingWordsWithCombo(hitPos)    a combo word over hitPos + (0, 1, 0): a parked one from
//                                     comboItemList, else a new copy of `combo`.
//   FloatingEnergon(view, hitPos)     an energy orb (a new copy of `energon`, "EnergonAni") over
//                                     hitPos + (0, 1, 0) for the clip's length, then flown into
//                                     the score bar's crown-access widget; only while the match's
//                                     combo <= the level's crownPower and the widget holds fewer
//                                     orbs than the combo. No score bar or widget: nothing.
//   FloatingTargetLogo(view, hitPos)  a target logo (a new copy of `targetLogo`, "EnergonAni") at
//                                     a point offset from hitPos by the shooter's pitch and yaw,
//                                     flown onto the widget's heart after the clip (PlayFlyAnim).
//                                     No score bar: nothing.
//
// The match mediator decides when each is called (the level's weapon and constraint, the A/B
// switch, UIManager::isNewCrownSettle). Every item is a child of the controller (local placement
// kept) and ends with the panel. At start the controller takes the world camera of the canvas of
// the view's object and that canvas's reference size (its scaler's, else its rectangle's) and
// hands them to every item it makes. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/progress/Currency.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

class ComboItem;
class CrownAccessInfo;
class PlayerInfo;
class ShootView;
class TargetObject;
namespace km {
class Transform;
}

class FightFloatingWordContrl : public km::Component {
public:
    static constexpr const char* prefabName = "TextItem";
    static constexpr const char* kOrbClip = "EnergonAni";

    // ---- template ----
    km::Handle<km::GameObject> combo;
    km::Handle<km::GameObject> energon;
    km::Handle<km::GameObject> targetLogo;
    km::Handle<ShootView> view;

    km::Handle<km::Camera> uiCamera;
    float width = 0.0f;
    float height = 0.0f;
    std::vector<km::Handle<ComboItem>> comboItemList;

    void FloatingWords(const Qel::Data::Currency& currency, TargetObject* target);
    void FloatingWordsWithCombo(const glm::vec3& hitPos);
    void FloatingEnergon(ShootView* view, const glm::vec3& hitPos);
    void FloatingTargetLogo(ShootView* view, const glm::vec3& hitPos);
    // The logo's routine: placed at the canvas point of mHitPos, then after `length` seconds flown
    // onto the widget's heart (when the widget still exists).
    km::Routine PlayFlyAnim(km::Handle<CrownAccessInfo> crownAccessInfo, km::Handle<km::GameObject> go,
                            std::shared_ptr<PlayerInfo> curPlayer, glm::vec3 mHitPos, float length);
    // The transform's local Euler angles as the engine reads them back (no editor here).
    static glm::vec3 GetInspectorRotationValueMethod(const km::Transform& transform);
    // The logo's point for a shooter turned by (pitch, yaw) degrees (as read back, [0, 360)) at
    // `distance` from hitPos.
    static glm::vec3 TargetLogoPoint(float pitch, float yaw, float distance, const glm::vec3& hitPos);

    void Start() override;

private:
    // The canvas's camera and reference size; again at an operation while there is no camera
    // (the shoot root gives the canvas its camera after the panel is made).
    void SetUp();
    void EnsureSetUp();
    // A new hidden copy of `tmpl` under the controller, or null.
    km::GameObject* NewItem(const km::Handle<km::GameObject>& tmpl);
    bool CanvasPoint(const glm::vec3& world, glm::vec3& out) const;
};

#pragma once
// AwardInfo: presents, once a battle, the bonus the level entry panel drew for an award level
// (Global::awardDic, level id -> value v): v extra seconds on a time level, v bullets on a rifle
// level, v percent of range on a shotgun level. A ball with the bonus pops up, flies to the
// clock, the bullet counter or the crosshair, and the bonus is applied where it lands. Nothing in
// the game calls CheckCurrAward; the in-battle help rewards grant such bonuses instead.
//
//   CheckCurrAward(row)  no stored value for the row, or presented already: the store is cleared
//                        and nothing shows. Else the scene's crosshair and the level's fitted
//                        weapon are taken, `mark` shows, and the bonus of the level is presented:
//                        a time level's time ("+v" "s", 0.5 s flight to countDownPos), else a
//                        shotgun's range ("+v" "%", 0.2 s to the eye camera's screen point of the
//                        crosshair; without a crosshair nothing flies and the store stays), else a
//                        rifle's bullets ("+v", 0.7 s to the view's bullet text).
//   flight               0.3 s: the ball scales to 1 in 0.2 s, then again in 0.1 s with
//                        SE_BINGOBOARD; 1.1 s: it moves in the fly time while scaling over 1 s to
//                        0 (rifle level) or 0.5; landing: `mark` hides, the bonus is applied (time:
//                        OnRewardTime, bullets: OnRewardBulltes, range: the texts fade out in
//                        0.5 s and the crosshair's sprites change, "Ring" ones to
//                        crosshairCircle, the rest to crosshairPoint), SE_RESULT_TROPHY plays and
//                        the store is cleared.
// Flights are tweens of the component's object (game time). Main thread only.

#include <glm/glm.hpp>

#include "data/TableDefines.h"
#include "engine/camera/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shooting/record/WeaponType.h"

class CrosshairObject;
class ShootView;

class AwardInfo : public km::Component {
public:
    static constexpr const char* kEyeCamera = "ManEyeCamera";
    static constexpr float kTimeFlight = 0.5f;
    static constexpr float kBulletFlight = 0.7f;
    static constexpr float kRangeFlight = 0.2f;
    static constexpr float kPopDelay = 0.3f;
    static constexpr float kMoveDelay = 0.8f;

    WeaponType type = WeaponType::Riflt;
    km::Handle<km::Text> awardInfo;
    km::Handle<km::Image> awardLogo;
    km::SpriteRef awardBullet;
    km::SpriteRef awardRanage;
    km::SpriteRef awardTime;
    km::Handle<ShootView> shootView;
    km::Handle<km::GameObject> goBall;
    km::Handle<km::GameObject> mark;
    bool isEnter = false;
    km::SpriteRef crosshairCircle;
    km::SpriteRef crosshairPoint;
    km::Handle<CrosshairObject> crosshairObj;
    km::Handle<km::Camera> eyeCamera;
    km::Handle<km::RectTransform> countDownPos;

    void CheckCurrAward(const corvane::ChallengeDataDefine* proChallengData);

private:
    enum class Bonus { Time, Bullets, Range };
    void Present(Bonus bonus, int v, const km::SpriteRef& icon, const std::string& text);
    void Fly(Bonus bonus, int v, float flyTime, glm::vec3 target);
    void Land(Bonus bonus, int v);
};

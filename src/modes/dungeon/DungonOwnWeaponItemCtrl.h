#pragma once
// DungonOwnWeaponItemCtrl: one item of the dungeon map's gun strip ("Prefabs/UI/DungonOwnWeaponItem"):
// a dungeon gun with its grade badge, picture, name, bullet or shell icon and bullets left
// (10 minus its used count within 0..10, no entry counting as 0 used). An empty gun shows a red
// zero ("<color=#FF0000>0</color>") and the ad mark; a press on the item then refills that gun
// by a rewarded ad (spinner, 3 s time-out, "PLEASE TRY AGAIN LATER" on failure). A success sets
// the gun to 0 used and counts the label up to 10; it does not count as a dungeon ad refill.
//
// The count-up (HandleNumericalGrowth) waits 0.008, 0.024, 0.048, ... seconds of game time
// between steps (the k-th wait is the previous one plus 0.008 k), one bullet a step.
// Main thread only.

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "ui/RewardedAdButton.h"

namespace km {
class Button;
class Image;
class Text;
}  // namespace km

class DungonOwnWeaponItemCtrl : public km::Component {
public:
    km::Handle<km::GameObject> BtnLoading;
    km::Handle<km::Button> bgBtn;
    km::Handle<km::GameObject> adSprite;
    km::Handle<km::GameObject> bulletSniper;
    km::Handle<km::GameObject> bulletShootgun;
    km::Handle<km::Image> weaponIcon;
    km::Handle<km::Image> weaponLevel;
    km::Handle<km::Text> weaponName;
    km::Handle<km::Text> bulletCount;
    int32_t mWeaponID = 0;
    glm::vec3 endPos{0.0f};
    std::function<void()> OnComplete;
    std::function<void()> OnGiveup;

    void Awake() override;

    void InitData(int32_t weaponID);
    void SetWeaponLevel(int32_t weaponGrade);
    void SetWeaponIcon();
    // After the gun was set to 0 used: counts up from the bullets shown before to 10.
    void ResetBullets();
    km::Routine HandleNumericalGrowth(float curValue, float targetValue);
    glm::vec3 GetLocalPosition() const;
    void OnPressBtn();
    void OnAdPlayComplete();

    // The bullets the label shows now.
    int32_t ShownBullets() const { return shown_; }

private:
    RewardedAdButton ad_;
    int32_t shown_ = 0;
    km::RoutineHandle growth_;
};

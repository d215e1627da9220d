#pragma once
// DungonBulletsPanel ("Prefabs/UI/DungonBulletsPanel"), in two uses:
//   RewardSupply (OnInitBySupply): a selectable bullet cell of the map. Take (btnGet) finishes
//     the cell (every dungeon gun to 0 used, the cell passed, the player standing on it), sends
//     "REFRESH_DUNGON_CELL"(cell, previous stand) and then "REFRESH_DUNGON_OWN_BULLETS", and
//     closes the panel.
//   BattleGetByAD (OnInitGetByAD): the gun in hand ran dry in a dungeon battle. Take asks for a
//     rewarded ad (spinner, 3 s time-out, "PLEASE TRY AGAIN LATER" on failure, a second press
//     ignored meanwhile); on success the gun gets 0 used and the period's ad count 1 more. With
//     an end point (`endPos`, a screen point) the got-item tip flies 10 bullets there and
//     `OnComplete` runs when it ends; without one `OnComplete` runs at once, so the caller
//     always resumes. Then the panel closes.
// Close (btnClose) cancels a pending time-out, runs `OnGiveup` and closes; an ad result that
// arrives later is dropped. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "ui/RewardedAdButton.h"

namespace km {
class Button;
class Image;
class Text;
}  // namespace km

class DungonBulletsPanel : public km::Component {
public:
    enum class BulletPanleType { RewardSupply = 0, BattleGetByAD = 1 };

    static constexpr const char* kSupplyText =
        "There are plenty of bullets here, and all your weapons will be filled.";
    static constexpr const char* kAdText = "Watch the video to fill the bullet";

    km::Handle<km::Button> btnClose;
    km::Handle<km::Button> btnGet;
    km::Handle<km::Text> titleText;
    km::Handle<km::Image> mBtnImg;
    km::Handle<km::GameObject> BtnLoading;
    std::shared_ptr<const km::Sprite> icon_ad;
    BulletPanleType type = BulletPanleType::RewardSupply;
    int32_t mCellIndex = 0;
    int32_t curUseWeapon = -1;
    std::function<void()> OnComplete;
    // Called when the player turns the refill down.
    std::function<void()> OnGiveup;
    int32_t addCount = 10;
    glm::vec3 endPos{0.0f};

    void Awake() override;

    void OnInitBySupply(int32_t cellIndex);
    void OnInitGetByAD(int32_t cellIndex, int32_t weaponId);
    void OnClickBtn();
    void OnAdPalyComplete();
    void OnClickClose();

private:
    void Wire();

    RewardedAdButton ad_;
    bool wired_ = false;
};

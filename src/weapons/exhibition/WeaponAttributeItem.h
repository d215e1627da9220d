#pragma once
// WeaponAttributeItem: one attribute cell of the practice hub for the weapon under upgrade; the
// cell stands for one of its four property values (`properOrder`). Upgrades are switched off in
// this game: the upgrade button does nothing, every cost is 0 and SetAttributeState shows
// nothing. RefreshTipState hides the cost tip and greys the button (grey background, arrow
// (164, 164, 180, 255)).
//
// OnSetAdState(show) acts only while the hub's current weapon is the weapon under upgrade: the
// upgrade group or the advert group shows; while the advert group shows, the attention clip
// "AdBtnAnimation" restarts from its beginning each time a little over `timer` seconds have
// passed; hiding stops it.
//
// The advert button (the button under `go_btn_Ad`, found on the first frame) runs the shared
// rewarded-advert flow: nothing without an initialised ad facade or while the spinner shows; a
// 5 s time-out and a 5 s wait for the advert; the shared toast when no advert comes. A watched
// advert clears UIManager::upgradeAdEnable, stores today's date with the day's upgrade-advert
// count one higher than stored, hides the advert button and is reported (CS_LEVELUP); no
// property changes. Main thread only.

#include <cstdint>
#include <vector>

#include "data/player/Player.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/FieldTraits.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/RewardedAdButton.h"

namespace corvane {
struct WeaponDefine;
namespace data {
KM_ENUM_NAMES(PropertyOrder, {"First", First}, {"Second", Second}, {"Third", Third}, {"Fourth", Fourth});
}  // namespace data
}  // namespace corvane

using PropertyOrder = corvane::data::PropertyOrder;

class PracticeMainPanel;

class WeaponAttributeItem : public km::Component {
public:
    static constexpr const char* kAdBtnAnimation = "AdBtnAnimation";
    static constexpr float kAdTimeout = 5.0f;
    static constexpr float kAdWait = 5.0f;
    static constexpr glm::vec4 kArrowGrey{164.0f / 255.0f, 164.0f / 255.0f, 180.0f / 255.0f, 1.0f};

    km::Handle<km::Button> btnUpgrade;
    km::Handle<PracticeMainPanel> praMainPanel;
    km::Handle<km::GameObject> tip;
    PropertyOrder properOrder = PropertyOrder::First;
    km::Handle<km::GameObject> go_btn_Upgrade;
    km::Handle<km::GameObject> go_btn_Ad;
    km::Handle<km::GameObject> goLoading;
    km::Handle<km::GameObject> goPlay;
    km::Handle<km::Button> btnAd;
    km::SpriteRef btnBgGray;
    km::Handle<km::Image> btnImg;
    km::Handle<km::Image> btnArrow;
    km::Handle<km::ClipPlayer> btnAnimation;
    float timer = 3.0f;
    float curTime = 0.0f;
    bool isShowAdBtn = false;
    // Carried by the template for the attribute's look; no step reads them.
    km::SpriteRef damage;
    km::SpriteRef shootSpeed;
    km::SpriteRef clip;
    km::SpriteRef reloadSpeed;
    km::SpriteRef btnBgBlue;
    km::Handle<km::GameObject> onUpgarde;
    km::Handle<km::GameObject> onUpgradeComplete;
    km::Handle<km::Text> price;
    km::Handle<km::Image> propertyImg;
    km::Handle<km::GameObject> maxGrade;
    std::vector<km::Handle<km::GameObject>> mTransList;
    km::Handle<km::Text> descriptionText;

    void Start() override;
    void Update() override;

    void SetAttributeState(const corvane::WeaponDefine* /*weapon*/) {}
    void RefreshTipState();
    int32_t GetCostGoldNumber() const;
    int32_t GetUpgradeCost() const { return 0; }
    bool GetCostTipState() const { return false; }
    void OnSetAdState(bool isShow);
    void OnClickUpgrade() {}
    void OnClickAd();
    // An advert is under way.
    bool isAdPaly() const { return ad_.Loading(); }

private:
    void OnAdRewarded();

    RewardedAdButton ad_;
};

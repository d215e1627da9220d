#pragma once
// RandomRewardExhibition: the roller's result panel on the level entry panel. The roller shows it
// after a spin and hands it the level (OnExhibitionReward; a stage: OnExhibitionReward_stage):
// the opening backdrops hide, the level's stored prize shows at native size with its picture
// "Weapon/WeaponDiagram/<id>" (a weapon in `reward`, a buff in `buffImg` with the currency
// icon's new face), `light` turns once every 5 s without end and "RewardExhibitionAni" plays.
// Enter starts the level through the host panel (EnterViewPanel::OnClickEnter); Close destroys
// the host panel. Main thread only.

#include <cstdint>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class EnterViewPanel;

class RandomRewardExhibition : public km::Component {
public:
    static constexpr const char* kShowAni = "RewardExhibitionAni";

    km::Handle<km::GameObject> go_bg;
    km::Handle<km::GameObject> go_light;
    km::Handle<km::GameObject> go_BG_begin;
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::Image> reward;
    km::Handle<km::Image> buffImg;
    km::Handle<km::Image> light;
    km::Handle<km::Button> btn_enter;
    km::Handle<km::Button> btn_close;
    km::Handle<EnterViewPanel> enterViewPanel;
    km::Handle<km::Image> currency;
    km::SpriteRef currency_old;
    km::SpriteRef currency_new;

    void Awake() override;
    void OnExhibitionReward(int32_t level);
    void OnExhibitionReward_stage(int32_t level);
    void OnClickEnter();
    void OnClickClose();

private:
    void Present(const km::Handle<km::Image>& image, int32_t id);
};

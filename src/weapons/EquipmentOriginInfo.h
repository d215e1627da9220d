#pragma once
// EquipmentOriginInfo: the popup of the mate screen that tells where a piece's fragments come
// from. On its first frame it hides itself, starts `lightImg` turning about z (-36000 degrees in
// 500 s, looping) and listens to "SHOW_EQUIP_ORIGIN" (permanent; the listener leaves with the
// object). OnInit(piece id) plays "UI_TURN_OUT" and shows the piece's name, its collected
// fragments (temporary ones included) over "/<max>", the slider at collected / max, the piece's
// `originDescription` only while the slider is below 1, and its atlas icon (kept as it was when
// the atlas or the sprite is missing). OnClickClose plays "UI_BUTTON" and hides it. Main thread
// only.

#include <cstdint>
#include <memory>

#include "engine/events/ListenerHandle.h"
#include "engine/res/SpriteAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class EquipmentOriginInfo : public km::Component {
public:
    static constexpr float kLightDegrees = -36000.0f;
    static constexpr double kLightSeconds = 500.0;

    km::Handle<km::Text> equipmentName;
    km::Handle<km::Text> text_cur;
    km::Handle<km::Text> text_all;
    km::Handle<km::Image> icon;
    km::Handle<km::Button> btnClose;
    km::Handle<km::Slider> mSlider;
    km::Handle<km::Image> lightImg;
    km::Handle<km::Text> descriptionText;
    std::shared_ptr<const km::AtlasAsset> m_spriteAtlas;

    void OnInit(int32_t Id);
    void OnClickClose();

    void Start() override;
    void OnDestroy() override;

private:
    km::Subscription listener_;
};

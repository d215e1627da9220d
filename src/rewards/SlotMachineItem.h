#pragma once
// SlotMachineItem: one cell of the slot machine's ring. The machine gives it its reward and its
// index (InitState) and drives its highlight and its completion look.
//
//   InitState(data, id)  Id = id, Data = data, then by kind:
//     mate piece   Icon and IconWeapon off, IconEquipment on, StateTxt off, StateImgTxt on; the
//                  picture is the row's iconName in "SpriteAtlas/MateIcon" (loaded once and
//                  kept); without the atlas (or the row) the cell keeps its earlier look.
//     weapon       Icon off, IconWeapon on, StateTxt off, StateImgTxt on; the picture of
//                  "Weapon/WeaponDiagram/<id>".
//     fragments    the picture at native size, StateImgTxt_Txt "<Count>", background IconB for
//                  up to 2, IconA for 3 or 4, IconS for 5 or more.
//     dollars      Icon on, IconWeapon off, StateTxt on, StateImgTxt off, StateTxt_Txt "<Count>",
//                  background IconB below 1000, IconA to 1999, IconS from 2000.
//   UpdateSelect(on)     the highlight SelectImg.
//   UpdateComplete(on)   CompleteImg and CompleteMask; SE_GETCURRENCY; the cell pulses to 1.2 and
//                        back (0.1 s each way).
// Its tweens die with it. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/res/SpriteAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/RewardItemData.h"

class SlotMachineItem : public km::Component {
public:
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseSeconds = 0.1f;

    int32_t Id = 0;
    RewardItemData Data;
    km::Handle<km::GameObject> IconB;
    km::Handle<km::GameObject> IconA;
    km::Handle<km::GameObject> IconS;
    km::Handle<km::GameObject> SelectImg;
    km::Handle<km::GameObject> CompleteImg;
    km::Handle<km::GameObject> CompleteMask;
    km::Handle<km::GameObject> Icon;
    km::Handle<km::Image> IconWeapon;
    km::Handle<km::Image> IconEquipment;
    km::Handle<km::GameObject> StateTxt;
    km::Handle<km::Text> StateTxt_Txt;
    km::Handle<km::GameObject> StateImgTxt;
    km::Handle<km::GameObject> StateImgTxt_Img;
    km::Handle<km::Text> StateImgTxt_Txt;
    std::shared_ptr<const km::AtlasAsset> m_spriteAtlas;

    void InitState(const RewardItemData& data, int32_t id);
    void UpdateSelect(bool able);
    void UpdateComplete(bool able);

    void OnDestroy() override;

private:
    // Shows one of IconB (0), IconA (1), IconS (2).
    void ShowBackground(int which);

    km::TweenHandle pulse_;
};

#pragma once
// RewardBoxItem: the reward cell widget ("UnPack/RewardBoxItem") that shows one RewardItemData:
// dollars, weapon fragments or mate-equipment fragments.
//
//   InitData(data)           keeps `Data` and shows it:
//     Dollars      Progress, LevelBack and WeaponObj hidden; CountTxt "x <Count>"; Icon_Dollar
//                  on, Icon_Weapon off; background Bg_B below 1000 dollars, Bg_A to 1999, Bg_S
//                  from 2000.
//     weapon       (its Weapon row; nothing without one) grade badge in LevelImg ("C".."SSS";
//                  another grade logs and shows none), background Bg_B for grades 0 and 1, Bg_A
//                  for 2, Bg_S above; Icon_Weapon at scale 0.35 with "Weapon/WeaponDiagram/<id>"
//                  at native size; then the progress.
//     mate piece   (its MateEquipment row; nothing without one) LevelImg off, Icon_Equipment with
//                  the row's iconName from "SpriteAtlas/MateIcon" at native size (left as it was
//                  when the atlas does not load); then the progress.
//     fragments    CountTxt hidden, WeaponObj shown, WeaponTxt "x <Count>", weaponName the row's
//                  name. Progress: the player's fragments capped at the row's maxFragmentCount;
//                  the blue bar while short, the green one when full; the bar's X scale tweens to
//                  current / max in 0.4 s; Progress_Txt "<current>", Progress_Txt_all "/<max>".
//   UpdateWeaponData(count)  Data.Count = count; a fragment cell refreshes its progress and
//                            WeaponTxt (pictures kept); WeaponTxt pulses to 1.3 and back (0.2 s
//                            each way).
// The tweens of the bar and of WeaponTxt die with the cell. Main thread only.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/RewardItemData.h"

class RewardBoxItem : public km::Component {
public:
    static constexpr float kWeaponIconScale = 0.35f;
    static constexpr float kBarSeconds = 0.4f;
    static constexpr float kPulseScale = 1.3f;
    static constexpr float kPulseSeconds = 0.2f;

    km::Handle<km::GameObject> LevelBack;
    km::Handle<km::Image> LevelImg;
    km::Handle<km::GameObject> Icon_Dollar;
    km::Handle<km::Image> Icon_Weapon;
    km::Handle<km::Image> Icon_Equipment;
    km::Handle<km::Text> CountTxt;
    km::Handle<km::Text> WeaponTxt;
    km::Handle<km::GameObject> WeaponObj;
    km::Handle<km::GameObject> Progress;
    km::Handle<km::GameObject> Progress_Blue;
    km::Handle<km::GameObject> Progress_Green;
    km::Handle<km::Text> Progress_Txt;
    km::Handle<km::Text> Progress_Txt_all;
    km::Handle<km::GameObject> Bg_A;
    km::Handle<km::GameObject> Bg_B;
    km::Handle<km::GameObject> Bg_S;
    km::Handle<km::Text> weaponName;

    RewardItemData Data;

    void InitData(const RewardItemData& data);
    void UpdateWeaponData(int32_t count);

    void OnDestroy() override;

private:
    // Shows one of Bg_B (0), Bg_A (1), Bg_S (2).
    void ShowBackground(int which);
    void ShowProgress(int32_t current, int32_t max);
    // The progress and texts of a fragment cell (false without its row).
    bool RefreshFragments();

    km::TweenHandle barTween_;
    km::TweenHandle textTween_;
};

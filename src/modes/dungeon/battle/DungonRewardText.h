#pragma once
// The rewards of a dungeon battle level (a Level row's dungonBattleRewards): texts
// "id:type:count" of three decimal integers, the type a Global::DungonRewardType. The entry and
// settlement panels list them; the settlement grants them.
//
// Read reads one text. A text that is not three decimal integers, or whose type is none of the
// four, is skipped: one log line naming the text, and no value.
//
// AddRow shows one reward as a copy of a row template, made under the template's parent: under
// the template's child `holder`, child 0 is the picture and child 1 the count text. The picture
// is the gold picture (Gold), the MateEquipment row's `iconName` sprite of "SpriteAtlas/MateIcon"
// (MateFragment; the atlas is loaded into `atlas` on first use), "Weapon/WeaponDiagram/<id>"
// (WeaponFragment) or the talent picture (TalentPoint); a missing one leaves the template's.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Sprite.h"
#include "frame/startup/Global.h"

namespace km {
class AtlasAsset;
class GameObject;
}  // namespace km

struct DungonReward {
    int32_t id = 0;
    Global::DungonRewardType type = Global::DungonRewardType::Gold;
    int32_t count = 0;
};

namespace DungonRewardText {

std::optional<DungonReward> Read(const std::string& text);

struct RowPictures {
    km::SpriteRef gold;
    km::SpriteRef talent;
    std::shared_ptr<const km::AtlasAsset>* atlas = nullptr;
};

// The shown copy; null without a template.
km::GameObject* AddRow(km::GameObject* rowTemplate, int holder, const DungonReward& reward,
                       const RowPictures& pictures, bool nativeSize);

}  // namespace DungonRewardText

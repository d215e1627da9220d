/*
 * Turns reward texts into typed values and shows such a value as a filled copy of a row template.
 * Read does the parsing and rejects bad texts with an empty result, so AddRow and Picture work on
 * a reward whose type was already checked. The mate atlas is the one piece of shared state: it
 * lives in the caller's pointer and is reused from row to row.
 */
#include "modes/dungeon/battle/DungonRewardText.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shooting/hud/WeaponBarRes.h"

namespace DungonRewardText {

namespace {

// Accepts a text only if the number uses up all of it: "12" gives 12, while "12a", " 12", "+12"
// and a value beyond int32_t fail. A leading minus is accepted.
bool ReadInt(std::string_view s, int32_t& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<DungonReward> Read(const std::string& text) {
    std::vector<std::string_view> parts;
    std::string_view rest(text);
    // Cuts at each colon and leaves the remainder in rest: "7:0:50" yields "7" and "0" here, and
    // "50" is added after the loop. Empty pieces are kept, so "7:0:" still has three parts and
    // then fails in ReadInt.
    for (size_t colon; (colon = rest.find(':')) != std::string_view::npos;) {
        parts.push_back(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
    }
    parts.push_back(rest);
    int32_t id = 0;
    int32_t type = 0;
    int32_t count = 0;
    if (parts.size() != 3 || !ReadInt(parts[0], id) || !ReadInt(parts[1], type) ||
        !ReadInt(parts[2], count)) {
        km::Log::Warningf("dungeon reward \"{}\" is not id:type:count, skipped", text);
        return std::nullopt;
    }
    // TalentPoint serves as the upper bound, so it has to stay the highest enumerator; a type
    // added above it would be skipped here.
    if (type < 0 || type > static_cast<int32_t>(Global::DungonRewardType::TalentPoint)) {
        km::Log::Warningf("dungeon reward \"{}\" has the unknown type {}, skipped", text, type);
        return std::nullopt;
    }
    return DungonReward{id, static_cast<Global::DungonRewardType>(type), count};
}

// A null result means that no picture was found, and AddRow then keeps the template's own.
static km::SpriteRef Picture(const DungonReward& r, const RowPictures& p) {
    switch (r.type) {
        case Global::DungonRewardType::Gold:
            return p.gold;
        case Global::DungonRewardType::TalentPoint:
            return p.talent;
        case Global::DungonRewardType::WeaponFragment:
            return WeaponBar::SpriteOf(WeaponBar::DiagramPath(r.id));
        case Global::DungonRewardType::MateFragment: {
            if (!p.atlas) return nullptr;
            // Loaded only while the caller's slot is empty. A failed load leaves it empty, so the
            // next mate reward tries again.
            if (!*p.atlas) *p.atlas = km::Resources::Load<km::AtlasAsset>(Global::_atlasName);
            corvane::TableData* tables = DataManager::Instance().csvData.get();
            const corvane::MateEquipmentDefine* row = tables ? tables->GetMateEquipmentByID(r.id) : nullptr;
            if (!*p.atlas || !row) return nullptr;
            return km::AssetPayload<km::Sprite>::From((*p.atlas)->GetSprite(row->iconName));
        }
    }
    return nullptr;
}

km::GameObject* AddRow(km::GameObject* rowTemplate, int holder, const DungonReward& reward,
                       const RowPictures& pictures, bool nativeSize) {
    if (!rowTemplate) return nullptr;
    km::GameObject* row = km::Instantiate(*rowTemplate, rowTemplate->GetTransform().GetParent());
    if (!row) return nullptr;
    km::Transform& t = row->GetTransform();
    km::Transform* h = holder < t.GetChildCount() ? t.GetChild(holder) : nullptr;
    // Both child 0 and child 1 are used below, so at least two are needed. A row with another
    // layout is still shown, but unfilled.
    if (h && h->GetChildCount() > 1) {
        if (km::Text* count = h->GetChild(1)->GetGameObject()->GetComponent<km::Text>())
            count->SetText(std::to_string(reward.count));
        km::Image* picture = h->GetChild(0)->GetGameObject()->GetComponent<km::Image>();
        // The count above is set regardless of the picture, so a reward with a missing sprite
        // still shows its amount.
        if (km::SpriteRef sprite = Picture(reward, pictures); picture && sprite) {
            picture->SetSprite(std::move(sprite));
            if (nativeSize) picture->SetNativeSize();
        }
    }
    // The callers hide the template before copying, so the copy is switched on here, after it has
    // been filled.
    row->SetActive(true);
    return row;
}

}  // namespace DungonRewardText

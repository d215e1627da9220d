/*
 * Draws one milestone button in a single pass: the level cutoff comes first, then the choice
 * between box and common button from the level's table row, then the picture from the player's
 * best level. It keeps no state between calls beyond its wired fields.
 */
#include "weapons/unlock/UnlockLevelInfo.h"

#include <string>

#include "data/TableData.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "frame/core/Core.h"

namespace {

// Falls back to 0 without a data core or proxy, so each milestone from level 1 up then shows as
// not yet reached.
int32_t BestLevel() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return proxy ? proxy->maxlevel() : 0;
}

void Show(const km::Handle<km::GameObject>& obj, bool on) {
    if (km::GameObject* o = obj.Get()) o->SetActive(on);
}

// The native size is set after the sprite, so the button follows the size of the new picture.
void Picture(const km::Handle<km::Image>& image, const km::SpriteRef& sprite) {
    km::Image* i = image.Get();
    if (!i) return;
    i->SetSprite(sprite);
    i->SetNativeSize();
}

}  // namespace

void UnlockLevelInfo::OnSetBtnInfo(int32_t level) {
    // The cutoff itself is still shown: with the default of 433, level 433 passes and 434 hides
    // the button.
    if (currMaxLevel < level) {
        GetGameObject()->SetActive(false);
        return;
    }
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::ChallengeDataDefine* row = tables ? tables->GetChallengeDataByID(level) : nullptr;
    // A missing table or row counts as a common milestone.
    const bool isBox = row && row->ConstraintType == kBoxConstraint;
    Show(box_btn, isBox);
    Show(common_btn, !isBox);
    const std::string text = std::to_string(level);
    for (const km::Handle<km::Text>& t : {text_common, text_box_open, text_box_close})
        if (km::Text* label = t.Get()) label->SetText(text);
    // Reaching the level is enough: a best level of 20 passes milestone 20 but not 21.
    const bool passed = BestLevel() >= level;
    if (!isBox) {
        Picture(btn_common, passed ? btn_pass : btn_later);
        return;
    }
    if (km::Text* t = (passed ? text_box_open : text_box_close).Get()) t->GetGameObject()->SetActive(true);
    Picture(btn_box, passed ? box_pass : box_later);
}

KM_COMPONENT(
    UnlockLevelInfo, "UnlockLevelInfo", km::Field("btn_common", &UnlockLevelInfo::btn_common),
    km::Field("btn_box", &UnlockLevelInfo::btn_box), km::Field("btn_later", &UnlockLevelInfo::btn_later),
    km::Field("btn_pass", &UnlockLevelInfo::btn_pass), km::Field("box_later", &UnlockLevelInfo::box_later),
    km::Field("box_pass", &UnlockLevelInfo::box_pass), km::Field("common_btn", &UnlockLevelInfo::common_btn),
    km::Field("box_btn", &UnlockLevelInfo::box_btn), km::Field("text_common", &UnlockLevelInfo::text_common),
    km::Field("text_box_open", &UnlockLevelInfo::text_box_open),
    km::Field("text_box_close", &UnlockLevelInfo::text_box_close),
    km::Field("currMaxLevel", &UnlockLevelInfo::currMaxLevel));

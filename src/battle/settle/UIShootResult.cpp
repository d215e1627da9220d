/*
 * Turns one shot's outcome into a popup: each path that shows something sets the `common` and
 * `combo` groups, fills the texts, plays one clip and returns its length. ShowRingNum hides both
 * groups first and then enables the one its result needs, so nothing of the previous popup shows
 * through. A plain score and a miss share the `common` group and the same clip, and differ only in
 * which of its two texts is enabled.
 */
#include "battle/settle/UIShootResult.h"

#include <string>

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "frame/startup/Global.h"
#include "modes/dungeon/DungonManager.h"
#include "ui/widgets/HandleSteps.h"

namespace {

void EnableText(const km::Handle<km::Text>& h, bool on) {
    if (km::Text* t = h.Get()) t->SetEnabled(on);
}

}  // namespace

float UIShootResult::PlayClip(const char* name) {
    km::ClipPlayer* player = animCtrl.Get();
    // Without a player the length is 0, so a caller that waits for it goes on at once.
    if (!player) return 0.0f;
    player->Rewind(name);
    player->Play(name);
    return player->GetStateLength(name);
}

void UIShootResult::ShowCommon(int num) {
    SetActive(common, true);
    EnableText(txt_Result_Common, true);
    // showMiss leaves this text enabled in the same group; without this step the next score would
    // appear together with the miss text.
    EnableText(txt_Miss_Result, false);
    if (km::Text* t = txt_Result_Common.Get()) t->SetText(std::to_string(num));
}

float UIShootResult::ShowRingNum(int num, int countOfHit, bool isMakeAchievement, WeaponType type) {
    // This returns before any group is touched, so an earlier popup stays as it was. In the
    // dungeon a negative score is shown with its sign, for example "-5".
    if (!DungonManager::Instance().IsDungon && num < 0) return 0.0f;
    SetActive(common, false);
    SetActive(combo, false);
    if (!isMakeAchievement) {
        ShowCommon(num);
        return PlayClip(kShow);
    }
    const bool cn = Global::isCnVersion();
    // Any count other than 2 or 3 ends at the perfect badge, so 1 and 4 both do.
    const std::shared_ptr<const km::Sprite>& badge = countOfHit == 2   ? (cn ? great_cn : great)
                                                     : countOfHit == 3 ? (cn ? Wonderful_cn : Wonderful)
                                                                       : (cn ? perfect_cn : perfect);
    for (km::Image* img : {achievement.Get(), achievementNew.Get()}) {
        if (!img) continue;
        img->SetSprite(badge);
        img->SetNativeSize();
    }
    if (type == WeaponType::Shotgun) {
        ShowCommon(num);
        return PlayClip(kShowNew);
    }
    SetActive(combo, true);
    // Three hits worth 25 points give "x 3" here and "25" in the score text.
    if (km::Text* t = comboCount.Get()) t->SetText(fmt::format("{0}{1}", "x ", countOfHit));
    if (km::Text* t = comboScore.Get()) t->SetText(std::to_string(num));
    return PlayClip(kAchievement);
}

float UIShootResult::showMiss() {
    SetActive(common, true);
    SetActive(combo, false);
    EnableText(txt_Result_Common, false);
    if (km::Text* t = txt_Miss_Result.Get()) {
        t->SetText(Global::isCnVersion() ? "脱靶" : "MISS");
        t->SetEnabled(true);
    }
    return PlayClip(kShow);
}

KM_COMPONENT(UIShootResult, "UIShootResult", km::Field("animCtrl", &UIShootResult::animCtrl),
             km::Field("txt_Result_Common", &UIShootResult::txt_Result_Common),
             km::Field("great", &UIShootResult::great), km::Field("great_cn", &UIShootResult::great_cn),
             km::Field("Wonderful", &UIShootResult::Wonderful),
             km::Field("Wonderful_cn", &UIShootResult::Wonderful_cn),
             km::Field("perfect", &UIShootResult::perfect),
             km::Field("perfect_cn", &UIShootResult::perfect_cn),
             km::Field("achievement", &UIShootResult::achievement),
             km::Field("achievementNew", &UIShootResult::achievementNew),
             km::Field("common", &UIShootResult::common), km::Field("combo", &UIShootResult::combo),
             km::Field("comboCount", &UIShootResult::comboCount),
             km::Field("comboScore", &UIShootResult::comboScore),
             km::Field("txt_Miss_Result", &UIShootResult::txt_Miss_Result));

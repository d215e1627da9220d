/*
 * Shows one talent in its cell and runs the cell's tip popup. InitData stores a copy of the row
 * and hands over to RefreshLevelInfo, which reads the current level from Player each time, so a
 * caller that has raised the talent only needs to call it again. The tip is timed by a stamp that
 * ShowTips sets and Update compares with the clock. Widgets are looked up through handles at each
 * use, and a missing one is skipped.
 */
#include "weapons/talent/TalentSkillController.h"

#include <string>

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {

void Show(const km::Handle<km::GameObject>& obj, bool shown) {
    if (km::GameObject* o = obj.Get()) o->SetActive(shown);
}

}  // namespace

void TalentSkillController::Awake() {
    const km::Handle<TalentSkillController> me = GetHandleAs<TalentSkillController>();
    // The click handler holds a handle and not this, so a click arriving after the component is
    // gone finds null and does nothing.
    if (km::Button* b = btn.Get())
        b->OnClick().Add([me] {
            if (TalentSkillController* c = me.Get()) c->ShowTips();
        });
    Show(tipsBg, false);
    if (km::Text* t = tips.Get()) t->GetGameObject()->SetActive(false);
    Show(selectEffect, false);
    if (km::Image* i = icon.Get()) mIconGrayColor = i->color;
}

void TalentSkillController::InitData(const corvane::TalentDefine* talentData) {
    if (!talentData) return;
    mTalent = *talentData;
    RefreshLevelInfo();
    km::Image* image = icon.Get();
    // Talent types count from 1: type 1 takes iconSp[0]. A type of 0 or one past the end of the
    // list leaves the sprite as it is.
    const int32_t index = mTalent->talentType - 1;
    if (image && index >= 0 && static_cast<size_t>(index) < iconSp.size()) {
        image->SetSprite(iconSp[static_cast<size_t>(index)]);
        image->SetNativeSize();
    }
}

void TalentSkillController::RefreshLevelInfo() {
    if (!mTalent) return;
    level = corvane::Player::instance().GetTalentSkills(mTalent->ID);
    std::string text = km::Format(mTalent->talentInfo, mTalent->increaseParam * level);
    // With increaseParam 5 at level 2 the tip names 10 and the suffix 15.
    if (level != mTalent->maxLevel) text += km::Format(kNextLevel, mTalent->increaseParam * (level + 1));
    if (km::Text* t = tips.Get()) t->SetText(text);
    const bool unlocked = level > 0;
    Show(lockIcon, !unlocked);
    Show(lockBg, !unlocked);
    Show(LevelBg, unlocked);
    if (km::Text* t = levelNum.Get()) t->SetText(unlocked ? std::to_string(level) : std::string());
    if (km::Image* i = icon.Get())
        i->color = glm::vec4(mIconGrayColor.x, mIconGrayColor.y, mIconGrayColor.z, unlocked ? 1.0f : 0.5f);
}

void TalentSkillController::ShowSelectEffect(bool show) {
    Show(selectEffect, show);
}

// The highlight object's own active flag is the only record of the selection, so a cell without
// that object never counts as selected.
bool TalentSkillController::IsSelect() const {
    const km::GameObject* o = selectEffect.Get();
    return o && o->IsActiveSelf();
}

void TalentSkillController::ShowTips() {
    Show(tipsBg, true);
    if (km::Text* t = tips.Get()) t->GetGameObject()->SetActive(true);
    // A press while the tip is already up moves the stamp, so the tip stays for the full time
    // again.
    mLastUpdateTime = km::Time::RealTime();
}

void TalentSkillController::Update() {
    const km::GameObject* bg = tipsBg.Get();
    if (!bg || !bg->IsActiveSelf() || km::Time::RealTime() - mLastUpdateTime <= kTipsTime) return;
    Show(tipsBg, false);
    if (km::Text* t = tips.Get()) t->GetGameObject()->SetActive(false);
}

KM_COMPONENT(
    TalentSkillController, "TalentSkillController", km::Field("lockBg", &TalentSkillController::lockBg),
    km::Field("LevelBg", &TalentSkillController::LevelBg), km::Field("btn", &TalentSkillController::btn),
    km::Field("tipsBg", &TalentSkillController::tipsBg), km::Field("tips", &TalentSkillController::tips),
    km::Field("selectEffect", &TalentSkillController::selectEffect),
    km::Field("lockIcon", &TalentSkillController::lockIcon),
    km::Field("levelNum", &TalentSkillController::levelNum),
    km::Field("iconSp", &TalentSkillController::iconSp), km::Field("icon", &TalentSkillController::icon),
    km::Op("ShowTips", &TalentSkillController::ShowTips));

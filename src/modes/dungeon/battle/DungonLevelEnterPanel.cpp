/*
 * Fills the entry panel of one dungeon level from its table row and turns the two buttons into
 * either a battle start or an animated close. OnInit stores the cell index and, when the row
 * exists, the level id; OnClickEnter later hands both to the player proxy and loads the battle, so
 * OnInit has to come first. Closing depends on the clip length that Start measures, and the
 * delayed destruction is kept in one tween handle that OnDestroy cancels.
 */
#include "modes/dungeon/battle/DungonLevelEnterPanel.h"

#include <string>
#include <utility>

#include "battle/StaticObjectManager.h"
#include "data/TableData.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/res/SpriteAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/core/Core.h"
#include "frame/sound/SoundManager.h"
#include "frame/uifx/OrvexAnimUtility.h"
#include "modes/dungeon/DungonManager.h"
#include "modes/dungeon/battle/DungonRewardText.h"
#include "ui/PrventMultipleCall.h"

namespace {

void PlayButton() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
}

}  // namespace

void DungonLevelEnterPanel::Start() {
    // Measured once here because OnClickClose uses it as its delay. Without a clip player the
    // field keeps its value, 0 by default, so nothing is waited for.
    if (km::ClipPlayer* ani = mAni.Get()) aniLength = ani->GetStateLength(kDisappearClip);
    // The listeners capture a handle instead of this, so a click that arrives after the panel is
    // gone resolves to null and does nothing.
    const km::Handle<DungonLevelEnterPanel> me = GetHandleAs<DungonLevelEnterPanel>();
    if (km::Button* b = btnEnter.Get())
        b->OnClick().Add([me] {
            if (DungonLevelEnterPanel* p = me.Get()) p->OnClickEnter();
        });
    if (km::Button* b = btnClose.Get())
        b->OnClick().Add([me] {
            if (DungonLevelEnterPanel* p = me.Get()) p->OnClickClose();
        });
}

void DungonLevelEnterPanel::OnDestroy() {
    ltd.Kill();
    ltd = {};
}

// The cell index is stored even when the level has no row, while levelId is written only after the
// row was found. A level id above 0 is therefore what OnClickEnter takes as ready.
void DungonLevelEnterPanel::OnInit(int32_t level, int32_t cellIndex) {
    mCellIndex = cellIndex;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* row = tables ? tables->GetLevelByID(level) : nullptr;
    if (!row) {
        // Nothing to enter: the panel can only be closed.
        if (km::Button* b = btnEnter.Get()) b->interactable = false;
        return;
    }
    if (km::Text* t = textTargetScore.Get()) t->SetText(std::to_string(row->dungonCondition));
    levelId = level;
    if (km::Image* show = weaponShow.Get()) {
        if (row->fittedWeapon == 2)
            show->SetSprite(weapon_shotgun);
        else if (row->fittedWeapon == 0)
            show->SetSprite(weapon_rifle);
        // Runs for every fittedWeapon value, so a picture left unchanged is also brought to its
        // own size.
        show->SetNativeSize();
    }
    HandleRewardData(*row);
}

// The template is hidden and serves only as the source of the copies; without one no reward is
// listed. This only displays: nothing is granted here.
void DungonLevelEnterPanel::HandleRewardData(const corvane::LevelDefine& level) {
    km::GameObject* row = goRewardItem.Get();
    if (!row) return;
    row->SetActive(false);
    const DungonRewardText::RowPictures pictures{goldIcon, talentIcon, &m_spriteAtlas};
    // The holder index 1 and the false flag mean that picture and count sit under the second child
    // and that the picture keeps the template's size.
    for (const std::string& text : level.dungonBattleRewards)
        if (const auto reward = DungonRewardText::Read(text))
            DungonRewardText::AddRow(row, 1, *reward, pictures, false);
}

void DungonLevelEnterPanel::OnClickEnter() {
    PlayButton();
    // Tested before the entry guard, so a press on a panel without a level never reaches the
    // guard.
    if (levelId <= 0) return;
    if (PrventMultipleCall::entry()) return;
    // The battle takes its level and cell from these parameters, and the settlement panel reads
    // the same cell index back to record the win, so they are written before the load.
    if (Qel::Data::PlayerProxy* proxy =
            QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr)
        proxy->create(1, 100, 100, 100, levelId, proxy->curHand(), GameMode::Play, GameType::TargetPractice,
                      mCellIndex);
    Qel::Sound::SoundManager::Instance().FadeOutSound(0, 1.0f);
    // Set before the load, so the flag already holds when loading begins.
    DungonManager::Instance().IsDungon = true;
    StaticObjectManager::LoadBattleField(levelId, GameType::TargetPractice, true);
}

void DungonLevelEnterPanel::OnClickClose() {
    PlayButton();
    OrvexAnimUtility::SafePlay(mAni.Get(), kDisappearClip);
    // A repeated press drops the earlier call, so just one destruction is pending and its delay
    // starts again from the latest press.
    ltd.Kill();
    const km::Handle<km::GameObject> obj = GetGameObject()->GetHandle();
    ltd = km::Tweens::DelayedCall(aniLength, [obj] { km::GameObject::Destroy(obj.Get()); });
}

KM_COMPONENT(DungonLevelEnterPanel, "DungonLevelEnterPanel",
             km::Field("textTargetScore", &DungonLevelEnterPanel::textTargetScore),
             km::Field("btnEnter", &DungonLevelEnterPanel::btnEnter),
             km::Field("levelId", &DungonLevelEnterPanel::levelId),
             km::Field("btnClose", &DungonLevelEnterPanel::btnClose),
             km::Field("weaponShow", &DungonLevelEnterPanel::weaponShow),
             km::Field("weapon_rifle", &DungonLevelEnterPanel::weapon_rifle),
             km::Field("weapon_shotgun", &DungonLevelEnterPanel::weapon_shotgun),
             km::Field("goRewardItem", &DungonLevelEnterPanel::goRewardItem),
             km::Field("goldIcon", &DungonLevelEnterPanel::goldIcon),
             km::Field("talentIcon", &DungonLevelEnterPanel::talentIcon),
             km::Field("mCellIndex", &DungonLevelEnterPanel::mCellIndex),
             km::Field("mAni", &DungonLevelEnterPanel::mAni),
             km::Field("aniLength", &DungonLevelEnterPanel::aniLength),
             km::Op("OnClickEnter", &DungonLevelEnterPanel::OnClickEnter),
             km::Op("OnClickClose", &DungonLevelEnterPanel::OnClickClose));

/*
 * Settles a finished dungeon battle: a win pays the rewards, records the cell and times the way
 * on, while a loss reports the remaining bullets and waits for the quit button. OnDungonSettle
 * starts it all and must run first, since it stores the continuation, clears the run-once flag and
 * fetches the proxy that the failure report reads. The buttons, the timer and the advert's close
 * all end in Continue, where the flag lets one of them through. Delayed callbacks hold a handle to
 * the panel, not a pointer, and look it up again when they fire.
 */
#include "modes/dungeon/battle/DungonSettlePanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/TableData.h"
#include "data/player/Player.h"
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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "frame/uifx/OrvexAnimUtility.h"
#include "modes/dungeon/DungonManager.h"
#include "modes/dungeon/battle/DungonRewardText.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdPerception.h"
#include "services/bridge/GMSExt.h"
#include "shooting/player/PlayerInfo.h"

namespace {

void Show(const km::Handle<km::RectTransform>& h, bool on) {
    if (km::RectTransform* r = h.Get()) r->GetGameObject()->SetActive(on);
}

void ShowButton(const km::Handle<km::Button>& h, bool on) {
    if (km::Button* b = h.Get()) b->GetGameObject()->SetActive(on);
}

// Null while there is no core; callers then work with default battle parameters.
Qel::Data::PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

}  // namespace

void DungonSettlePanel::Awake() {
    // Both result panels start hidden, and OnDungonSettle later reveals the one that fits the
    // result.
    Show(transWin, false);
    Show(tranFail, false);
    const km::Handle<DungonSettlePanel> me = GetHandleAs<DungonSettlePanel>();
    if (km::Button* b = btnFailQuit.Get())
        b->OnClick().Add([me] {
            Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
            if (DungonSettlePanel* p = me.Get()) p->Continue();
        });
    if (km::Button* b = mButton.Get())
        b->OnClick().Add([me] {
            DungonSettlePanel* p = me.Get();
            if (!p) return;
            // Switched off before continuing, so the button takes no second press while the
            // continuation is changing the scene.
            if (km::Button* button = p->mButton.Get()) button->interactable = false;
            p->Continue();
        });
}

// The tween and the delayed button call come from two different schedulers, so each has to be
// cancelled in its own way.
void DungonSettlePanel::OnDestroy() {
    ltd.Kill();
    ltd = {};
    corvane::Game::CancelCall(buttonBack_);
    buttonBack_ = {};
}

void DungonSettlePanel::Continue() {
    // Without a stored continuation the flag stays clear, so a later call can still run one that
    // arrives in the meantime.
    if (continued_ || !doJob) return;
    // Set before the job runs, so a call that comes back in here from inside the job returns at
    // once.
    continued_ = true;
    // The continuation may leave the scene: it runs from a copy.
    std::function<void()> job = doJob;
    job();
}

void DungonSettlePanel::OnDungonSettle(std::shared_ptr<PlayerInfo> CurPlayer, bool isWin,
                                       std::function<void()> callBack) {
    player_ = std::move(CurPlayer);
    doJob = std::move(callBack);
    // Cleared for each settlement, so a panel that is settled again can continue again.
    continued_ = false;
    pProxy = Proxy();
    // Taken as a local copy, so the cell and level used below stay the same throughout this call.
    // Without a proxy it holds the default values.
    const Qel::Data::PlayerParameter param = pProxy ? pProxy->param() : Qel::Data::PlayerParameter{};
    const km::Handle<DungonSettlePanel> me = GetHandleAs<DungonSettlePanel>();
    if (isWin) {
        Show(transWin, true);
        corvane::TableData* tables = DataManager::Instance().csvData.get();
        const corvane::LevelDefine* level = tables ? tables->GetLevelByID(param.choosenFieldID) : nullptr;
        if (km::Text* t = score.Get()) t->SetText(std::to_string(player_ ? player_->curScore : 0));
        {
            // The grants and the won cell reach the record together: a kill in between can
            // neither pay a cell that is not won nor let a won cell be paid again.
            corvane::Player& record = corvane::Player::instance();
            corvane::Player::WriteScope batch(record);
            // A level without a row pays nothing, but the cell is still recorded as won on the
            // next line.
            if (level) HandleRewardData(*level);
            record.SetLastDungonLevelCellInfoID(param.cellIndex);
        }
        // Stays 0 without a win panel, and the wait is then just kSettleExtra. A clip of 1.5 s
        // would give 2.5 s.
        float length = 0.0f;
        if (km::RectTransform* win = transWin.Get())
            length =
                OrvexAnimUtility::SafePlay(win->GetGameObject()->GetComponent<km::ClipPlayer>(), kSettleClip);
        // The win and loss branches share ltd, as only one of them runs per settlement, so
        // OnDestroy has a single tween to kill.
        ltd = km::Tweens::DelayedCall(length + kSettleExtra, [me] {
            if (DungonSettlePanel* p = me.Get()) p->OnSettle(p->doJob);
        });
    } else {
        // The report goes out at once and does not depend on the loss panel, which appears only
        // after the delay. No timer continues from here.
        FailureStatistics();
        ltd = km::Tweens::DelayedCall(kFailShow, [me] {
            if (DungonSettlePanel* p = me.Get()) Show(p->tranFail, true);
        });
    }
    // The battle's own player is preferred for the level id, with the stored parameters as
    // fallback; without a player the shots are reported as 0.
    GMSExt::OnResultDungeonLevel(player_ ? player_->choosenFieldID : param.choosenFieldID,
                                 isWin ? Global::DUNGON_WIN : Global::DUNGON_FAIL,
                                 player_ ? player_->curArrow : 0);
}

// Shows and grants the rewards in one pass. The grants do not depend on the row template, so a
// missing template costs only the display. Every call pays again, so it must run once per win,
// inside the caller's write scope so that the separate setters reach the record as one write.
void DungonSettlePanel::HandleRewardData(const corvane::LevelDefine& level) {
    km::GameObject* row = goRewardItem.Get();
    if (row) row->SetActive(false);
    corvane::Player& record = corvane::Player::instance();
    const DungonRewardText::RowPictures pictures{goldIcon, talentIcon, &m_spriteAtlas};
    for (const std::string& text : level.dungonBattleRewards) {
        const auto reward = DungonRewardText::Read(text);
        if (!reward) continue;
        if (row) DungonRewardText::AddRow(row, 0, *reward, pictures, true);
        // Each case adds to the stored amount, so two texts of the same kind add up: 100 dollars
        // with two gold texts of 50 end at 200.
        switch (reward->type) {
            case Global::DungonRewardType::Gold:
                record.SetDollars(record.dollars() + reward->count);
                break;
            case Global::DungonRewardType::MateFragment:
                record.AddEquipmentFragments(reward->id, reward->count);
                break;
            case Global::DungonRewardType::WeaponFragment:
                // As they are: this path never makes the weapon owned.
                record.SetFragmentCounts(reward->id, record.GetFragmentCounts(reward->id) + reward->count);
                break;
            case Global::DungonRewardType::TalentPoint:
                record.SetTalentPoint(record.GetTalentPoint() + reward->count);
                break;
        }
    }
}

// Sums the bullets left per weapon family from the used counts in the record and sends them with
// the round, cell and level. It reads pProxy, so OnDungonSettle has to set that first.
void DungonSettlePanel::FailureStatistics() {
    corvane::Player& record = corvane::Player::instance();
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    int32_t rifles = 0;
    int32_t shotguns = 0;
    for (const auto& gun : record.Info().dungonbullets()) {
        const corvane::WeaponDefine* row = tables ? tables->GetWeaponByid(gun.key()) : nullptr;
        // A gun that is missing from the table has no known family and is left out of both sums.
        if (!row) continue;
        // The stored value is the number used: 3 used leaves 7 of 10, and 12 used gives 0 rather
        // than lowering the sum by 2.
        const int32_t left =
            std::clamp(DungonManager::DungonBulletPerGun - gun.value(), 0, DungonManager::DungonBulletPerGun);
        if (row->weaponType == 0)
            rifles += left;
        else if (row->weaponType == 2)
            shotguns += left;
    }
    const Qel::Data::PlayerParameter param = pProxy ? pProxy->param() : Qel::Data::PlayerParameter{};
    GMSExt::OnFailDungeonLevel(record.GetDungonRound(), param.cellIndex, param.choosenFieldID, rifles,
                               shotguns);
}

// Decides between an advert and going on directly, once the win clip and its extra second are
// over.
void DungonSettlePanel::OnSettle(std::function<void()> callBack) {
    // The argument is only a fallback: a continuation that is already stored is kept.
    if (!doJob) doJob = std::move(callBack);
    // If mButton was pressed during the wait, the battle flow has already gone on, and no advert
    // is started any more.
    if (continued_) return;
    if (AdPerception::isOverNoAdLevel() && AdManager::interstitialAdState() == AdManager::AdState::Loaded) {
        const km::Handle<DungonSettlePanel> me = GetHandleAs<DungonSettlePanel>();
        AdManager::ShowInterstitialAd([me] {
            DungonSettlePanel* p = me.Get();
            // If the panel went away while the advert was open, the close neither continues nor
            // logs.
            if (!p) return;
            ShowButton(p->mButton, false);
            p->Continue();
            // Comes after Continue, which may tear the panel down, and therefore uses nothing that
            // belongs to it.
            GMSExt::LogInterstitialAd(InterstitialAdType::LEVEL_END);
        });
        // Gives the player a way on by hand from 2 s after the advert was requested, whether or
        // not its close has been reported by then.
        buttonBack_ = corvane::Game::DelayedCall(
            [me] {
                if (DungonSettlePanel* p = me.Get()) ShowButton(p->mButton, true);
            },
            kButtonBack);
        // Continuing is now left to the advert's close or to mButton.
        return;
    }
    Continue();
}

KM_COMPONENT(DungonSettlePanel, "DungonSettlePanel",
             km::Field("goRewardItem", &DungonSettlePanel::goRewardItem),
             km::Field("goldIcon", &DungonSettlePanel::goldIcon),
             km::Field("score", &DungonSettlePanel::score),
             km::Field("talentIcon", &DungonSettlePanel::talentIcon),
             km::Field("transWin", &DungonSettlePanel::transWin),
             km::Field("tranFail", &DungonSettlePanel::tranFail),
             km::Field("btnFailQuit", &DungonSettlePanel::btnFailQuit),
             km::Field("mButton", &DungonSettlePanel::mButton));

/*
 * Pays and presents a Crown result, then hands control back to the match through a continuation.
 * OnCrownEnter credits the base dollars and starts a chain of nested delays that ends in Close,
 * while clip events drive the visible effects in between. OnDouble and Continue can both pay the
 * buff share; they share doubled_ and the pending lottery result, so the share is credited a
 * single time whichever comes first. Crediting is separate from the coin counter, which merely
 * catches up later.
 */
#include "battle/settle/CrownSettlementPanel.h"

#include <string>

#include "battle/settle/SettleWidgets.h"
#include "battle/view/ShootView.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundManager.h"
#include "rewards/RewardRandomInfo.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdPerception.h"
#include "services/ads/ContrastTest.h"
#include "services/bridge/GMSExt.h"

using Qel::Sound::MuteType;
using Qel::Sound::SoundManager;

namespace {}  // namespace

int32_t CrownSettlementPanel::SettleCoin(const Qel::Data::PlayerShootParam& param) {
    // Gives the raw grade amount without the bonus; OnCrownEnter applies WithBonus before storing
    // it in dollar.
    return settle::GradeCoins(param.phase, true);
}

int32_t CrownSettlementPanel::Level() const {
    return settle::LevelOf(view.Get());
}

void CrownSettlementPanel::OnCrownEnter(const Qel::Data::PlayerShootParam& param,
                                        const corvane::ChallengeDataDefine* challengeCfg,
                                        std::function<void()> callBack) {
    // Set before the button is wired, so a click can't meet an empty continuation, which would
    // count as run and shut out the real one.
    continuation_.Set(std::move(callBack));
    // The listener and the timers capture this handle instead of the panel pointer because they
    // can fire after the panel is destroyed; Get then yields null and they do nothing.
    const km::Handle<CrownSettlementPanel> self = GetHandleAs<CrownSettlementPanel>();
    if (km::Button* b = mButton.Get())
        b->OnClick().Add([self] {
            if (CrownSettlementPanel* p = self.Get()) p->Continue();
        });
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* row =
        tables && challengeCfg ? tables->GetLevelByID(challengeCfg->ID) : nullptr;
    // Without tables, a config or a matching row both values are 0, which selects the heart below.
    const int32_t fittedWeapon = row ? row->fittedWeapon : 0;
    const int32_t crownPower = row ? row->crownPower : 0;
    if (km::Text* t = score.Get()) t->SetText("Score " + std::to_string(param.score));
    // dollar keeps the base amount for the panel's whole life: OnDouble and Continue work out the
    // buff share from it, so it must not be multiplied in place.
    dollar = settle::WithBonus(SettleCoin(param));
    settle::CreditTempCoins(dollar);
    if (km::Text* t = coins.Get()) t->SetText("0");
    if (km::Text* t = textScore.Get()) t->SetText("SCORE");
    param_ = param;
    if (fittedWeapon == kShotgun) {
        settle::SetActive(go_energy, true);
        settle::SetActive(go_energy_Bg, true);
        settle::SetActive(go_heart, false);
        if (km::GameObject* energy = go_energy.Get()) {
            std::vector<km::Image*> cells;
            energy->GetComponentsInChildren(cells, true);
            km::GameObject* bg = go_energy_Bg.Get();
            // Lights the smaller of crownPower and the number of cells, pairing cell i with
            // background child i. With crownPower 3 and five cells, indices 0 to 2 are switched
            // on; a background with fewer children just leaves the extra cells without a partner.
            for (size_t i = 0; i < cells.size() && static_cast<int32_t>(i) < crownPower; ++i) {
                cells[i]->GetGameObject()->SetActive(true);
                if (bg && static_cast<int>(i) < bg->GetTransform().GetChildCount())
                    bg->GetTransform().GetChild(static_cast<int>(i))->GetGameObject()->SetActive(true);
            }
        }
    } else {
        settle::SetActive(go_heart, true);
        settle::SetActive(go_heart_Bg, true);
    }
    const km::TweenTarget owner(GetGameObject());
    // Each step schedules the next one as it runs, since every wait depends on a length found in
    // the step before. With a 2 s clip, OnDouble runs 1.5 + 2 + 1 = 4.5 s after opening. Without a
    // clip player the length stays 0 and only the fixed waits remain.
    km::Tweens::DelayedCall(owner, kEntryDelay, [self, owner] {
        CrownSettlementPanel* p = self.Get();
        if (!p) return;
        const char* clip = ContrastTest::ArcheryNewCrown() ? kNewAni : kOldAni;
        float length = 0.0f;
        if (km::ClipPlayer* a = p->mAni.Get()) {
            length = a->GetStateLength(clip);
            a->Play(clip);
        }
        km::Tweens::DelayedCall(owner, length + kAfterEntry, [self, owner] {
            CrownSettlementPanel* q = self.Get();
            if (!q) return;
            const float d = q->OnDouble();
            km::Tweens::DelayedCall(owner, d, [self] {
                if (CrownSettlementPanel* r = self.Get()) r->Close();
            });
        });
    });
}

// Returns the length of the tips, which the caller waits out before Close; 0 means that no buff is
// pending. It doesn't test doubled_: after an early Continue the lottery result is already gone,
// so PendingBuff has nothing left to pay.
float CrownSettlementPanel::OnDouble() {
    const int32_t level = Level();
    const int32_t item = settle::PendingBuff(level);
    if (item == 0) return 0.0f;
    // The item must be read before this call, which deletes the result it comes from.
    RewardRandomInfo::Reset(level);
    doubled_ = true;
    const int32_t m = settle::BuffMultiplier(item);
    const float length = settle::ShowDoubleTips(doubleTips, m == 2 ? buff_1_new : buff_2_new);
    // The base was credited on entry, so only the rest is added: with dollar 100 and m 3, another
    // 200 makes 300.
    settle::CreditTempCoins(dollar * (m - 1));
    const km::Handle<CrownSettlementPanel> self = GetHandleAs<CrownSettlementPanel>();
    const int32_t from = dollar;
    km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), length / 3.0f, [self, from, m] {
        if (CrownSettlementPanel* p = self.Get())
            settle::ShowCount(p->coins, static_cast<float>(from), static_cast<float>(from * m), kCountUpTime,
                              p->GetGameObject());
    });
    return length;
}

// Counts from 0 to the base amount only; the buff share is shown by the second count, which
// OnDouble starts. No money is credited here.
void CrownSettlementPanel::CoinAnim() {
    const km::Handle<CrownSettlementPanel> self = GetHandleAs<CrownSettlementPanel>();
    km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), 0.0, [self] {
        if (CrownSettlementPanel* p = self.Get())
            settle::ShowCount(p->coins, 0.0f, static_cast<float>(p->dollar), kCountUpTime,
                              p->GetGameObject());
    });
}

void CrownSettlementPanel::PlayFX() {
    for (const auto& h : particles)
        if (km::ParticleSystem* ps = h.Get()) ps->Play();
}

void CrownSettlementPanel::PlaySound(Qel::Sound::SoundEnum sound) {
    const std::string_view name = Qel::Sound::SoundEnumName(sound);
    if (!name.empty()) SoundManager::Instance().Play(std::string(name), MuteType::SoundEff, false, 1.0f);
}

void CrownSettlementPanel::OnSettle() {
    if (ShootView* v = view.Get()) v->OnSettle();
}

// An early continue pays the buff share without tips or counting. Setting doubled_ even when
// nothing is pending closes this path for good, and the credit comes before Run so that the
// continuation starts with the full amount in place.
void CrownSettlementPanel::Continue() {
    if (continuation_.HasRun()) return;
    if (!doubled_) {
        doubled_ = true;
        const int32_t level = Level();
        if (const int32_t item = settle::PendingBuff(level)) {
            RewardRandomInfo::Reset(level);
            settle::CreditTempCoins(dollar * (settle::BuffMultiplier(item) - 1));
        }
    }
    continuation_.Run();
}

void CrownSettlementPanel::Close() {
    // The timer chain still arrives here after the continue button was used; this keeps it from
    // offering an advert for a panel that is already done.
    if (continuation_.HasRun()) return;
    if (AdManager::IsInitialized() && AdManager::interstitialAdState() == AdManager::AdState::Loaded &&
        AdPerception::isOverNoAdLevel()) {
        const km::Handle<CrownSettlementPanel> self = GetHandleAs<CrownSettlementPanel>();
        settle::ShowLevelEndInterstitial(
            GetGameObject()->GetHandle(), mButton,
            [self] {
                if (CrownSettlementPanel* p = self.Get()) p->Continue();
            },
            false);
        // The panel stays active on this path, and the match goes on only when the advert helper
        // calls back into Continue.
        return;
    }
    GetGameObject()->SetActive(false);
    Continue();
}

// The strings are the names by which content finds the members, so renaming one here breaks its
// binding. view is not among them and has to be assigned from code, because Level depends on it.
KM_COMPONENT(
    CrownSettlementPanel, "CrownSettlementPanel", km::Field("mAni", &CrownSettlementPanel::mAni),
    km::Field("go_heart", &CrownSettlementPanel::go_heart),
    km::Field("go_energy", &CrownSettlementPanel::go_energy),
    km::Field("go_energy_Bg", &CrownSettlementPanel::go_energy_Bg),
    km::Field("go_heart_Bg", &CrownSettlementPanel::go_heart_Bg),
    km::Field("score", &CrownSettlementPanel::score), km::Field("coins", &CrownSettlementPanel::coins),
    km::Field("particles", &CrownSettlementPanel::particles),
    km::Field("textScore", &CrownSettlementPanel::textScore),
    km::Field("doubleTips", &CrownSettlementPanel::doubleTips),
    km::Field("buff_1", &CrownSettlementPanel::buff_1), km::Field("buff_2", &CrownSettlementPanel::buff_2),
    km::Field("buff_1_new", &CrownSettlementPanel::buff_1_new),
    km::Field("buff_2_new", &CrownSettlementPanel::buff_2_new),
    km::Field("mButton", &CrownSettlementPanel::mButton), km::Op("CoinAnim", &CrownSettlementPanel::CoinAnim),
    km::Op("PlayFX", &CrownSettlementPanel::PlayFX), km::Op("PlaySound", &CrownSettlementPanel::PlaySound),
    km::Op("OnSettle", &CrownSettlementPanel::OnSettle));

#include "rewards/RandomDrawManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/Tweens.h"
#include "frame/sound/SoundManager.h"
#include "rewards/RandomRewardExhibition.h"

namespace {

using Qel::Sound::SoundEnum;
using Qel::Sound::SoundManager;

void SetActive(const km::Handle<km::GameObject>& obj, bool on) {
    if (km::GameObject* o = obj.Get()) o->SetActive(on);
}

void Sound(SoundEnum se) {
    SoundManager::Instance().PlaySoundfx(se, false);
}

}  // namespace

void RandomDrawManager::SetExhibitionInfo(int32_t level) {
    level_ = level;
    stage_ = false;
    prize_ = kStandInPrize;
}

void RandomDrawManager::SetExhibitionInfo_stage(int32_t stageID) {
    level_ = stageID;
    stage_ = true;
    prize_ = kStandInPrize;
}

void RandomDrawManager::OnHaveBeenRewarded(LotteryResults type, int32_t id) {
    if (type != LotteryResults::RewardWeapon && type != LotteryResults::RewardBuff) {
        km::Log::Info("===========State is wrong");
        return;
    }
    prize_ = id;
    SetActive(roller, false);
    SetActive(weaponPrize, type == LotteryResults::RewardWeapon);
    SetActive(buffPrize, type == LotteryResults::RewardBuff);
}

void RandomDrawManager::OnHaveBeenRewarded_stage(int32_t id) {
    OnHaveBeenRewarded(RewardRandomInfo::GetRewardType(id), id);
}

void RandomDrawManager::PlayEnterAni(int32_t level, int32_t awardLevel) {
    if (level != awardLevel) {
        SetActive(adTip, true);
        return;
    }
    km::ClipPlayer* player = ani.Get();
    const float length = player ? player->GetStateLength("RandomUnlockAni") : 0.0f;
    if (player) player->Play("RandomUnlockAni");
    const km::Handle<RandomDrawManager> me = GetHandleAs<RandomDrawManager>();
    km::Tweens::DelayedCall(GetGameObject(), length, [me] {
        RandomDrawManager* self = me.Get();
        if (!self) return;
        SetActive(self->handHint, true);
        if (km::ClipPlayer* p = self->ani.Get()) p->Play("RewardHandAni");
        if (km::Button* b = self->btnRoll.Get()) b->interactable = true;
    });
}

void RandomDrawManager::PlayTipAni() {
    km::ClipPlayer* player = ani.Get();
    if (!player || !player->Play("RandomLevelUnlock")) return;
    if (km::AnimationState* state = player->GetState("RandomLevelUnlock")) state->SetSpeed(0.5f);
}

void RandomDrawManager::PlayRandomAni() {
    if (spinning_) return;
    spinning_ = true;
    if (km::Button* b = btnRoll.Get()) b->interactable = false;
    SetActive(handHint, false);
    if (km::ClipPlayer* player = ani.Get()) player->Play("RandomRotateAni");
    Sound(SoundEnum::SE_ROLL);
    const km::Handle<RandomDrawManager> me = GetHandleAs<RandomDrawManager>();
    km::GameObject* owner = GetGameObject();
    km::Tweens::DelayedCall(owner, kSpinSeconds, [me, owner] {
        RandomDrawManager* self = me.Get();
        if (!self) return;
        km::ClipPlayer* player = self->ani.Get();
        const float length = player ? player->GetStateLength("RandomAnimation") : 0.0f;
        if (player) player->Play("RandomAnimation");
        Sound(SoundEnum::SE_ROLL_STOP);
        km::Tweens::DelayedCall(owner, length + kResultDelay, [me] {
            RandomDrawManager* s = me.Get();
            if (!s) return;
            Sound(SoundEnum::SE_PITH_ON);
            s->StoreResult();
            if (RandomRewardExhibition* view = s->exhibition.Get()) view->Show();
        });
    });
}

void RandomDrawManager::StoreResult() {
    km::Preferences& prefs = km::Preferences::Instance();
    const std::string key =
        stage_ ? std::to_string(level_) + "REWARDSTAGE" : RewardRandomInfo::RewardKey(level_);
    prefs.SetString(key, std::to_string(prize_));
    prefs.SetInt(kLotteryNumber, prefs.GetInt(kLotteryNumber, 0) + 1);
}

KM_COMPONENT(RandomDrawManager, "RandomDrawManager", km::Field("ani", &RandomDrawManager::ani),
             km::Field("btnRoll", &RandomDrawManager::btnRoll),
             km::Field("handHint", &RandomDrawManager::handHint),
             km::Field("adTip", &RandomDrawManager::adTip), km::Field("roller", &RandomDrawManager::roller),
             km::Field("weaponPrize", &RandomDrawManager::weaponPrize),
             km::Field("buffPrize", &RandomDrawManager::buffPrize),
             km::Field("exhibition", &RandomDrawManager::exhibition));

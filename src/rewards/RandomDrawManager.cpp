/*
 * Prepares and plays a reward draw. SetExhibitionInfo or SetExhibitionInfo_stage first chooses the
 * item to show and the item to win and fills the image strip; PlayRandomAni then stores the
 * prepared win, runs the spin and opens the result view. The fields stageRoll_, level and
 * stageLevel decide whether the win is handled as a stage or a level reward. In a level draw,
 * rewardType, displayItemId and tempID carry the shown pick over into the choice of the win, so
 * the shown item has to be drawn first.
 */
#include "rewards/RandomDrawManager.h"

#include <algorithm>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/sound/SoundManager.h"
#include "rewards/RandomRewardExhibition.h"
#include "ui/widgets/HandleSteps.h"

namespace {

using Qel::Sound::MuteType;
using Qel::Sound::SoundEnum;
using Qel::Sound::SoundManager;

// These two ids stand in when a row lists no currency item, and they supply the filler pictures of
// the strip.
constexpr int32_t kLowBuff = 100;
constexpr int32_t kHighBuff = 200;

// Shows `image` with the picture at `picturePath`, at its native size.
void ShowPicture(const km::Handle<km::Image>& image, const std::string& picturePath) {
    km::Image* img = image.Get();
    if (!img) return;
    img->SetSprite(RandomDrawManager::PictureOf(picturePath));
    img->SetNativeSize();
    img->GetGameObject()->SetActive(true);
}

void Spin(km::GameObject* obj) {
    if (obj) km::Tweens::RotateAroundLocal(obj, {0.0f, 0.0f, 1.0f}, 360.0f, 5.0).SetLoops(-1);
}

void Play(SoundEnum se, bool loop) {
    SoundManager::Instance().Play(std::string(Qel::Sound::SoundEnumName(se)), MuteType::SoundEff, loop, 1.0f);
}

void Stop(SoundEnum se) {
    // InstanceIfMade can give null, and then there is nothing to stop. OnDestroy also comes
    // through here.
    if (SoundManager* m = SoundManager::InstanceIfMade())
        m->StopClip(std::string(Qel::Sound::SoundEnumName(se)), MuteType::SoundEff);
}

// The strip name of an item: a weapon's id, a buff's id followed by "New".
std::string StripName(int32_t id) {
    return RewardRandomInfo::GetRewardType(id) == LotteryResults::RewardBuff ? std::to_string(id) + "New"
                                                                             : std::to_string(id);
}

int32_t FirstId(const RewardInfo& row, RewardType type, int32_t fallback) {
    // A missing reward type and an empty list are treated alike: both give the fallback.
    const auto it = row.rewardInfoDic.find(type);
    return it != row.rewardInfoDic.end() && !it->second.rewardList.empty() ? it->second.rewardList.front()
                                                                           : fallback;
}

}  // namespace

km::SpriteRef RandomDrawManager::PictureOf(const std::string& picturePath) {
    using Qel::Loader::ResCacheMode;
    // The picture is stored inside a template, so a temporary object is built just to read the
    // sprite of its first image. A template that does not load or has no image gives null.
    const auto asset = Qel::Loader::ResLoaderMgr::Instance().Load(
        picturePath, "", ResCacheMode::No_Cache | ResCacheMode::Template);
    const auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    if (!tmpl) return nullptr;
    km::GameObject* obj = km::Instantiate(*tmpl);
    if (!obj) return nullptr;
    const km::Image* image = obj->GetComponentInChildren<km::Image>();
    km::SpriteRef sprite = image ? image->GetSprite() : nullptr;
    // The sprite reference is taken before this, and the temporary object is removed at once so
    // that it does not remain in the scene.
    km::GameObject::DestroyImmediate(obj);
    return sprite;
}

// ---- preparing a roll ----

void RandomDrawManager::SetExhibitionInfo(int32_t levelId) {
    level = levelId;
    stageRoll_ = false;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* row = tables ? tables->GetLevelByID(levelId) : nullptr;
    // A missing table or level row gives -1, which clears RandomInfo just as an unsupported
    // fittedWeapon does. GetExhibitionItem then finds no row and draws nothing.
    const int32_t kind = row ? row->fittedWeapon : -1;
    if (kind == 0)
        RandomInfo = RewardRandomInfo::RandomInfoRifle();
    else if (kind == 2)
        RandomInfo = RewardRandomInfo::RandomInfoShotGun();
    else
        RandomInfo.clear();
    GetExhibitionItem();
}

void RandomDrawManager::SetExhibitionInfo_stage(int32_t stageId) {
    // Level 0 together with stageRoll_ and a positive stageLevel is the combination that
    // OnClickRewardAd and PlayRandomAni test to recognise a stage draw.
    level = 0;
    stageLevel = stageId;
    stageRoll_ = true;
    displayItemId = 0;
    rewardItemId = 300 + km::Random::Global().Range(0, 3);
    // The won id takes the fourth place of seven. If 301 is won, the strip reads 300, 301, 302,
    // 301, 300, 301, 302.
    FillStrip({"300", "301", "302", std::to_string(rewardItemId), "300", "301", "302"});
    for (const km::Handle<km::Image>& slot : imgList)
        if (km::Image* img = slot.Get())
            if (km::RectTransform* rect = km::GetRectTransform(img->GetGameObject()))
                rect->SetSizeDelta({80.0f, 80.0f});
}

void RandomDrawManager::GetExhibitionItem() {
    // Rows are keyed by the number of draws made so far, so each draw can have its own odds. A
    // count without a row returns before any pick is changed.
    const auto it = RandomInfo.find(RewardRandomInfo::RandomCount());
    if (it == RandomInfo.end()) return;
    // The shown item comes first because this call sets rewardType, which GetRewardWeapon reads
    // when it chooses the win.
    displayItemId = RandomExhibition(it->second, 0);
    rewardItemId = GetRewardItem(it->second);
    SetItemSortOrder();
}

int32_t RandomDrawManager::RandomExhibition(const RewardInfo& row, int currIndex) {
    // Tries the weapon tiers in the drawing order, starting at currIndex, and picks evenly among
    // the ids of a tier that are neither owned nor equal to tempID. A tier with nothing free
    // passes on to the next one by recursion; when no weapon tier is left, a buff is chosen. As a
    // side effect rewardType names the tier where the search ended.
    const std::vector<RewardType>& order = RewardRandomInfo::drawTheOrder();
    const auto buff = [this, &row] {
        // HighCurrency is set for either buff, including the low one. GetRewardWeapon takes it to
        // mean that the shown item is a buff.
        rewardType = RewardType::HighCurrency;
        return km::Random::Global().Range(0, 2) == 1 ? FirstId(row, RewardType::LowCurrency, kLowBuff)
                                                     : FirstId(row, RewardType::HighCurrency, kHighBuff);
    };
    if (currIndex < 0 || currIndex >= static_cast<int>(order.size())) return buff();
    rewardType = order[static_cast<size_t>(currIndex)];
    const auto found = row.rewardInfoDic.find(rewardType);
    static const std::vector<int32_t> kNone;
    const std::vector<int32_t>& ids = found != row.rewardInfoDic.end() ? found->second.rewardList : kNone;
    corvane::Player& player = corvane::Player::instance();
    // tempID holds a won item that must not be drawn again as the shown one.
    const auto free = [&](int32_t id) { return !player.IsWeaponOwn(id) && id != tempID; };
    if (ids.size() == 1) {
        if (free(ids.front())) return ids.front();
    } else {
        std::vector<int32_t> open;
        for (int32_t id : ids)
            if (free(id)) open.push_back(id);
        if (open.size() == 1) return open.front();
        if (open.size() > 1)
            return open[static_cast<size_t>(km::Random::Global().Range(0, static_cast<int>(open.size())))];
    }
    const size_t next = static_cast<size_t>(currIndex) + 1;
    // The search stops in front of HighCurrency, because currency is chosen by buff() and not by
    // the ownership test.
    if (next < order.size() && order[next] != RewardType::HighCurrency)
        return RandomExhibition(row, static_cast<int>(next));
    return buff();
}

float RandomDrawManager::GetProbability(const RewardInfo& row, RewardType type) {
    const auto it = row.rewardInfoDic.find(type);
    // The table holds fractions while the draw is in percent: 0.25 becomes 25. A type missing from
    // the row adds 0.
    return it != row.rewardInfoDic.end() ? it->second.probability * 100.0f : 0.0f;
}

int32_t RandomDrawManager::GetRewardItem(const RewardInfo& row) {
    return GetRewardItem(row, km::Random::Global().Range(0, 101));
}

int32_t RandomDrawManager::GetRewardItem(const RewardInfo& row, int r) {
    // The chances are added up into rising limits, and the first limit that reaches r decides.
    // With 0.25, 0.25, 0.25 and 0.125 the limits are 25, 50, 75 and 87.5: r = 25 gives a high
    // weapon, 26 a middle one, 75 a low one, 80 the high currency and 88 the low currency.
    const float c1 = GetProbability(row, RewardType::HighWeapon);
    const float c2 = c1 + GetProbability(row, RewardType::MiddleWeapon);
    const float c3 = c2 + GetProbability(row, RewardType::LowWeapon);
    const float c4 = c3 + GetProbability(row, RewardType::HighCurrency);
    const float v = static_cast<float>(r);
    if (c1 >= v) return GetRewardWeapon(row, 0);
    if (c2 >= v) return GetRewardWeapon(row, 1);
    if (c3 >= v) return GetRewardWeapon(row, 2);
    if (c4 >= v) return FirstId(row, RewardType::HighCurrency, kHighBuff);
    return FirstId(row, RewardType::LowCurrency, kLowBuff);
}

int32_t RandomDrawManager::GetRewardWeapon(const RewardInfo& row, int k) {
    // A shown buff means that the search found no free weapon, so the win is the other buff: 100
    // shown gives 200, and anything else gives 100.
    if (rewardType == RewardType::HighCurrency) return displayItemId == kLowBuff ? kHighBuff : kLowBuff;
    const int32_t won = RandomExhibition(row, k);
    // Shown and won items should differ. The win is kept, and the shown item is drawn again with
    // the win excluded through tempID; if that weapon was the last free one, the new shown item is
    // a buff.
    if (won == displayItemId) {
        tempID = won;
        displayItemId = RandomExhibition(row, k);
    }
    return won;
}

// ---- the strip ----

std::vector<std::string> RandomDrawManager::StripNames(int32_t shown, int32_t won) {
    // Each layout has seven names with the won item in fourth place, the same place as in the
    // stage strip. The other places mix the shown item, the won item and the two buffs, depending
    // on which of the two picks are buffs.
    const bool shownBuff = RewardRandomInfo::GetRewardType(shown) == LotteryResults::RewardBuff;
    const bool wonBuff = RewardRandomInfo::GetRewardType(won) == LotteryResults::RewardBuff;
    const std::string s = StripName(shown);
    const std::string w = StripName(won);
    const std::string low = StripName(kLowBuff);
    const std::string high = StripName(kHighBuff);
    if (!shownBuff && !wonBuff) return {low, s, high, w, low, s, high};
    if (!shownBuff) {
        // Uses the buff that was not won as filler: a win of 100 puts the picture of 200 beside
        // the shown weapon.
        const std::string other = won == kLowBuff ? high : low;
        return {s, other, s, w, other, s, w};
    }
    // This case arises when GetRewardWeapon wins the last free weapon and its second draw for the
    // shown item ends in a buff.
    if (!wonBuff) return {low, w, high, w, low, low, w};
    return {s, w, s, w, s, s, w};
}

void RandomDrawManager::SetItemSortOrder() {
    // weapon1 and weapon2 take the shown and the won picture, whichever kind of item these are.
    weapon1 = PictureOf(path + StripName(displayItemId));
    weapon2 = PictureOf(path + StripName(rewardItemId));
    currency_1 = PictureOf(path + StripName(kLowBuff));
    currency_2 = PictureOf(path + StripName(kHighBuff));
    FillStrip(StripNames(displayItemId, rewardItemId));
}

void RandomDrawManager::FillStrip(const std::vector<std::string>& names) {
    // A picture that could not be loaded still takes its place as a null entry, so the positions
    // in mSprits keep matching those in imgList. If the two lists differ in length, the shorter
    // one sets the limit.
    mSprits.clear();
    for (const std::string& name : names)
        mSprits.push_back(PictureOf(path + name));
    for (size_t i = 0; i < imgList.size() && i < mSprits.size(); ++i)
        if (km::Image* img = imgList[i].Get()) img->SetSprite(mSprits[i]);
}

// ---- what the host calls ----

void RandomDrawManager::OnHaveBeenRewarded(LotteryResults result, int32_t rewardID) {
    Spin(lightCircul.Get() ? lightCircul.Get()->GetGameObject() : nullptr);
    const std::string picture = kDiagramPath + std::to_string(rewardID);
    if (result == LotteryResults::RewardBuff) {
        if (km::Image* c = currency.Get()) {
            c->SetSprite(currency_new);
            c->SetNativeSize();
        }
        ShowPicture(buffImg, picture);
    } else if (result == LotteryResults::RewardWeapon) {
        ShowPicture(rewardImg, picture);
    } else {
        // Other results are only logged; the panel is still exchanged for rewardDisplay below.
        km::Log::Info("===========State is wrong");
    }
    if (km::Image* img = buffImg.Get()) img->SetNativeSize();
    if (km::Image* img = rewardImg.Get()) img->SetNativeSize();
    GetGameObject()->SetActive(false);
    SetActive(rewardDisplay, true);
}

void RandomDrawManager::OnHaveBeenRewarded_stage(int32_t rewardID) {
    Spin(lightCircul.Get() ? lightCircul.Get()->GetGameObject() : nullptr);
    // Stage rewards have no separate buff display, so rewardImg serves every id.
    ShowPicture(rewardImg, kDiagramPath + std::to_string(rewardID));
    GetGameObject()->SetActive(false);
    SetActive(rewardDisplay, true);
}

void RandomDrawManager::PlayTipAni() {
    km::ClipPlayer* player = randomAni.Get();
    if (!player || !player->Play("RandomLevelUnlock")) return;
    // The speed is set on the state of the clip just started; at 0.5 it takes twice as long.
    if (km::AnimationState* state = player->GetState("RandomLevelUnlock")) state->SetSpeed(0.5f);
}

void RandomDrawManager::PlayEnterAni(int32_t levelId, int32_t getAwardLevel) {
    // Away from the award level only the ad tip appears, and this method leaves btn_AD as it was.
    if (levelId != getAwardLevel) {
        SetActive(adTip, true);
        return;
    }
    km::ClipPlayer* player = randomAni.Get();
    // Without a clip player the length is 0, and the delayed call still runs, so the button does
    // not depend on the animation being there.
    const float length = player ? player->GetStateLength("RandomUnlockAni") : 0.0f;
    if (player) player->Play("RandomUnlockAni");
    const km::Handle<RandomDrawManager> me = GetHandleAs<RandomDrawManager>();
    km::Tweens::DelayedCall(GetGameObject(), length, [me] {
        RandomDrawManager* self = me.Get();
        if (!self) return;
        SetActive(self->go_Hand, true);
        if (km::ClipPlayer* p = self->ani.Get()) p->Play("RewardHandAni");
        if (km::Button* b = self->btn_AD.Get()) b->interactable = true;
    });
}

void RandomDrawManager::OnClickRewardAd() {
    // The condition matches the one that chooses the result view in PlayRandomAni. Change both
    // together, or a win is stored as one kind and shown as the other.
    if (stageRoll_ && level == 0 && stageLevel > 0)
        RewardRandomInfo::SetRewardID_stage(stageLevel, rewardItemId);
    else
        RewardRandomInfo::SetRewardID(RewardRandomInfo::GetRewardType(rewardItemId), level, rewardItemId);
}

void RandomDrawManager::PlayRandomAni() {
    // Guards against a second press storing another reward. The callbacks below set spinDone_ but
    // leave spinning_ true, so calls after the spin end here too.
    if (spinning_) return;
    if (rewardItemId == 0) {
        // A level without a table has nothing to roll.
        PlayTipAni();
        return;
    }
    spinning_ = true;
    SetActive(go_Hand, false);
    const bool buff = RewardRandomInfo::GetRewardType(rewardItemId) == LotteryResults::RewardBuff;
    ShowPicture(buff ? buffImg : rewardImg, path + std::to_string(rewardItemId));
    // Stored now, not when the strip stops: a panel closed during the spin keeps what was rolled
    // (and, above the award level, paid for with an ad).
    OnClickRewardAd();
    // Moves on to the next row of RandomInfo, which the next call of GetExhibitionItem will look
    // up.
    RewardRandomInfo::SetRandomCount(RewardRandomInfo::RandomCount() + 1);
    if (km::ClipPlayer* player = randomAni.Get()) player->Play("RandomRotateAni");
    // This sound loops, so it has to be stopped explicitly: by the callback below, or by OnDestroy
    // if the spin is cut short.
    Play(SoundEnum::SE_ROLL, true);

    const km::Handle<RandomDrawManager> me = GetHandleAs<RandomDrawManager>();
    km::GameObject* owner = GetGameObject();
    // The raw owner pointer is used only after the handle has resolved, which shows that the
    // component on that object still exists.
    km::Tweens::DelayedCall(owner, kSpinSeconds, [me, owner] {
        RandomDrawManager* self = me.Get();
        if (!self) return;
        Stop(SoundEnum::SE_ROLL);
        km::ClipPlayer* player = self->randomAni.Get();
        if (player) player->Stop("RandomRotateAni");
        // Without a clip player the length is 0, and the result then follows after kResultDelay
        // alone.
        const float length = player ? player->GetStateLength("RandomAnimation") : 0.0f;
        if (player) player->Play("RandomAnimation");
        Play(SoundEnum::SE_ROLL_STOP, true);
        // The stopping sound is looped too and ends with the clip. The callback captures nothing,
        // so it does not depend on this component.
        km::Tweens::DelayedCall(owner, length, [] { Stop(SoundEnum::SE_ROLL_STOP); });
        km::Tweens::DelayedCall(owner, length + kResultDelay, [me] {
            RandomDrawManager* s = me.Get();
            if (!s) return;
            // Both looped sounds have been dealt with by now, and this flag tells OnDestroy that
            // it need not stop them.
            s->spinDone_ = true;
            Play(SoundEnum::SE_PITH_ON, false);
            if (km::ClipPlayer* p = s->randomAni.Get()) p->Stop("RandomAnimation");
            // The view is activated before it is given the level or stage whose reward it shows.
            if (RandomRewardExhibition* view = s->randomExhibition.Get()) {
                view->GetGameObject()->SetActive(true);
                if (s->stageRoll_ && s->level == 0 && s->stageLevel > 0)
                    view->OnExhibitionReward_stage(s->stageLevel);
                else
                    view->OnExhibitionReward(s->level);
            }
        });
    });
}

void RandomDrawManager::PlaySound(const std::string& sound) {
    SoundManager::Instance().Play(sound, MuteType::SoundEff, false, 1.0f);
}

void RandomDrawManager::StopSound(const std::string& sound) {
    SoundManager::Instance().StopClip(sound, MuteType::SoundEff);
}

void RandomDrawManager::OnDestroy() {
    // A spin cut short leaves no looped roll sound behind.
    if (spinning_ && !spinDone_) {
        // The cut can fall in either phase of the spin, so both looped sounds are stopped.
        Stop(SoundEnum::SE_ROLL);
        Stop(SoundEnum::SE_ROLL_STOP);
    }
    mSprits.clear();
}

// Registers the scene references and the two sound operations by name. The state of a draw, such
// as rewardItemId, level and spinning_, is not registered and is set by the methods above.
KM_COMPONENT(RandomDrawManager, "RandomDrawManager", km::Field("imgList", &RandomDrawManager::imgList),
             km::Field("randomAni", &RandomDrawManager::randomAni), km::Field("ani", &RandomDrawManager::ani),
             km::Field("lightCircul", &RandomDrawManager::lightCircul),
             km::Field("rewardDisplay", &RandomDrawManager::rewardDisplay),
             km::Field("rewardImg", &RandomDrawManager::rewardImg),
             km::Field("buffImg", &RandomDrawManager::buffImg),
             km::Field("go_Hand", &RandomDrawManager::go_Hand), km::Field("adTip", &RandomDrawManager::adTip),
             km::Field("btn_AD", &RandomDrawManager::btn_AD),
             km::Field("randomExhibition", &RandomDrawManager::randomExhibition),
             km::Field("currency", &RandomDrawManager::currency),
             km::Field("currency_old", &RandomDrawManager::currency_old),
             km::Field("currency_new", &RandomDrawManager::currency_new),
             km::Op("PlaySound", &RandomDrawManager::PlaySound),
             km::Op("StopSound", &RandomDrawManager::StopSound));

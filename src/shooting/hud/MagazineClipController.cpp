/*
 * Draws the bullets of a match and keeps the clip count of the player in step with them. OnInit
 * has to come first: it sets the weapon row, the level rule and the total, from which later calls
 * choose between the dungeon text, the time level without a limit and the counted level. In a
 * dungeon cell the amount left is read from the player record on each redraw, while in a counted
 * level ShowCurrBullets takes the shots fired from toatlBullets. Refills, weapon changes and
 * rewards adjust the same counters, and RecoveryLeftBullets finally turns unused bullets into
 * points.
 */
#include "shooting/hud/MagazineClipController.h"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/events/Messenger.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "frame/core/Core.h"
#include "frame/res/ObjectTemplate.h"
#include "frame/sound/SoundManager.h"
#include "frame/util/ObjectPools.h"
#include "modes/CountDownGameManager.h"
#include "modes/dungeon/DungonManager.h"
#include "shooting/player/PlayerInfo.h"
#include "ui/hud/UIFruitBar.h"
#include "ui/widgets/HandleSteps.h"

namespace {

using Rule = Global::Enum_ConstraintType;

// The names of the two messages Awake listens for; a sender has to use exactly the same strings.
constexpr const char* kUpdateBulletCount = "ON_UPDATE_BULLET_COUNT";
constexpr const char* kRefreshBulletCount = "REFRESH_BULLET_COUNT";

// Stops at the 32-bit limits instead of wrapping, so a total near the maximum plus a reward stays
// at the maximum and does not turn negative. Callers must do the sum in 64 bits first.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Any cell index other than 0 counts, and without a proxy the answer is false. This test is
// separate from DungonManager's IsDungon, which OnInit uses just to pick the weapon record.
bool IsDungonCell() {
    Qel::Data::PlayerProxy* p =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return p && p->param().cellIndex != 0;
}

// Null for a negative id or when no tables are loaded; Capacity then gives 0.
const corvane::WeaponDefine* WeaponRow(int32_t id) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    return tables && id >= 0 ? tables->GetWeaponByid(id) : nullptr;
}

// A missing row counts as Riflt, so the redraws take the branch that needs no clip.
WeaponType TypeOf(const corvane::WeaponDefine* w) {
    return w ? static_cast<WeaponType>(w->weaponType) : WeaponType::Riflt;
}

void SetLocal(const km::Handle<km::GameObject>& h, const glm::vec3& p) {
    if (km::GameObject* o = h.Get()) o->GetTransform().SetLocalPosition(p);
}

std::string Count(int64_t n) {
    return fmt::format("x {0}", n);
}

}  // namespace

// An unlimited clip gives 0, so RecoveryLeftBullets pays no points for it; a negative count
// becomes 0 as well.
int32_t MagazineClipController::LeftBullets(const PlayerInfo& player) {
    if (IsUnlimited(player.bulletsInClip)) return 0;
    return std::max(0, player.bulletsInClip);
}

// A level without challenge data is treated as a counted one.
Rule MagazineClipController::LevelRule() const {
    return hasChallenge_ ? static_cast<Rule>(challenge_Cfg.ConstraintType) : Rule::Count;
}

int32_t MagazineClipController::Capacity() const {
    return curr_Weapon ? curr_Weapon->clipCapcity : 0;
}

// Writes left and returns true only when a weapon is set and the record has an entry for it, so
// callers must test the result before using left. The record holds bullets used, which are taken
// from kDungonBullets; with clamp off the plain difference is passed on and may lie outside the
// range.
bool MagazineClipController::DungonLeft(int32_t& left, bool clamp) const {
    if (!curr_Weapon) return false;
    corvane::Player& record = corvane::Player::instance();
    if (!record.GetDungonBullets().Contains(curr_Weapon->id)) return false;
    left = kDungonBullets - record.GetDungonBullet(curr_Weapon->id);
    if (clamp) left = std::clamp(left, 0, kDungonBullets);
    return true;
}

// Changes the stored clip count as well as the label, so a caller that passes the match's shots
// left also makes that number the clip.
void MagazineClipController::SetCurrBullets(int32_t remainingOfCartridge) {
    bulletsInClip = remainingOfCartridge;
    SetText(text_shotGun, Count(remainingOfCartridge));
}

void MagazineClipController::SetRifleText(int64_t shots) {
    // An unlimited allowance (a physics level) shows the infinity sign in place of a count.
    if (IsUnlimited(Saturate(shots))) {
        SetText(text_Rifle, "");
        if (km::Image* i = infinityRifle.Get()) i->SetEnabled(true);
        return;
    }
    SetText(text_Rifle, Count(shots));
}

void MagazineClipController::SetBulletIcon(int32_t id, WeaponType type) {
    if (type != WeaponType::Riflt) return;
    km::Image* icon = bulletsRifle.Get();
    if (!icon) return;
    // The two ids that show arrows are fixed here and not read from the weapon table, so a further
    // arrow weapon has to be added to this test. The native size is applied afterwards because the
    // two sprites need not be equally large.
    icon->SetSprite(id == 30 || id == 39 ? arrows : bullets);
    icon->SetNativeSize();
}

// From 10 on the number has a second digit, so the icon moves left from x -18.7 to -29.4 to make
// room.
void MagazineClipController::SetBulletIconPos(int32_t count) {
    SetLocal(bulletIcon, count < 10 ? glm::vec3(-18.7f, -13.6f, 0.0f) : glm::vec3(-29.4f, -13.6f, 0.0f));
}

void MagazineClipController::OnInit(const corvane::ChallengeDataDefine* challengeCfg, WeaponType type,
                                    const std::shared_ptr<PlayerInfo>& player) {
    SetActive(goEndless, false);
    curPlayer = player;
    // A null challenge leaves the earlier challenge_Cfg in place, so it may be read only when
    // hasChallenge_ is true.
    hasChallenge_ = challengeCfg != nullptr;
    if (challengeCfg) challenge_Cfg = *challengeCfg;
    currType = type;
    corvane::Player& record = corvane::Player::instance();
    const int32_t t = static_cast<int32_t>(type);
    curr_Weapon = WeaponRow(DungonManager::Instance().IsDungon ? record.GetDungonUsedWeapon(t)
                                                               : record.GetWeaponInUse(t));
    const Rule rule = LevelRule();
    const bool unlimited = rule == Rule::Time || rule == Rule::TimeFruit;
    // The two time rules put no limit on shots; otherwise the total is the player's starting
    // count, or 0 without a player.
    toatlBullets = unlimited ? PlayerInfo::kUnlimited : (player ? player->initedArrowCnt : 0);
    // With 20 shots and a clip of 6, 14 stay in reserve. A total below the clip size makes this
    // negative, which the Shotgun branch of a counted level raises to 0.
    remainingBullets = Saturate(int64_t{toatlBullets} - Capacity());
    bulletsInClip = Capacity();

    if (!IsDungonCell()) {
        if (type == WeaponType::Shotgun) {
            SetActive(rifleBullets, false);
            SetActive(shotGunBullets, true);
        } else if (type == WeaponType::Riflt) {
            SetActive(rifleBullets, true);
            SetActive(shotGunBullets, false);
        } else {
            km::Log::Error("can not found this type of weapon");
        }
        if (rule == Rule::Time) {
            if (currType == WeaponType::Shotgun) {
                if (km::Text* t = text_shotGun.Get()) t->GetGameObject()->SetActive(false);
                // A clip of 6 reads "6/", and the infinity image stands in for the reserve.
                SetText(text_TimeLv, fmt::format("{0}/", Capacity()));
                if (km::Image* i = infinityShotGun.Get()) i->GetGameObject()->SetActive(true);
            } else {
                SetText(text_Rifle, "");
                if (km::Image* i = infinityRifle.Get()) i->SetEnabled(true);
            }
        } else if (rule == Rule::TimeFruit) {
            SetActive(rifleBullets, false);
            SetActive(shotGunBullets, false);
            SetActive(times, true);
            // Called once by hand so that the clock shows the full time before the countdown first
            // reports.
            OnTimeChange(static_cast<float>(hasChallenge_ ? challenge_Cfg.ConstraintValue : 0));
            // The countdown manager keeps this handler, so it reaches the controller through a
            // handle that is checked on each report.
            const km::Handle<MagazineClipController> self = GetHandleAs<MagazineClipController>();
            if (CountDownGameManager* countdown = CountDownGameManager::instance())
                countdown->AddTimeChange([self](float time) {
                    if (MagazineClipController* m = self.Get()) m->OnTimeChange(time);
                });
        } else {
            if (currType == WeaponType::Shotgun) {
                remainingBullets = std::max(remainingBullets, 0);
                // A match with fewer shots than one clip starts with just those: 4 shots and a
                // clip of 6 show "x 4".
                SetCurrBullets(std::min(Capacity(), toatlBullets));
            } else {
                // Switched off before SetRifleText, which turns the sign on again if the total is
                // unlimited; the other order would hide it.
                if (km::Image* i = infinityRifle.Get()) i->SetEnabled(false);
                SetRifleText(toatlBullets);
            }
            SetBulletIcon(curr_Weapon ? curr_Weapon->id : 0, type);
        }
        return;
    }
    km::Text* text = textBullets.Get();
    int32_t left = 0;
    if (!text || !DungonLeft(left)) return;
    if (type == WeaponType::Shotgun) {
        // With 10 left and a clip of 6 the text reads "6/4"; with 4 left it reads "4/0". The
        // player's clip is set to the same number so that both start equal.
        const int32_t clip = std::min(Capacity(), left);
        bulletsInClip = clip;
        if (player) player->bulletsInClip = clip;
        text->SetText(fmt::format("{0}/{1}", clip, left - clip));
        SetLocal(bulletIcon, {-25.4f, -13.6f, 0.0f});
        text->GetTransform().SetLocalPosition({13.7f, -8.5f, 0.0f});
        text->fontSize = 23;
    } else {
        SetLocal(bulletIcon, {-15.6f, -13.6f, 0.0f});
        text->GetTransform().SetLocalPosition({13.0f, -6.5f, 0.0f});
        text->SetText(std::to_string(left));
        text->fontSize = 25;
    }
    text->alignment = km::TextAnchor::LowerCenter;
}

// count is the number of shots fired and cartridgeAllowance what the clip still holds. With a
// total of 20 and 7 fired a counted level shows "x 13". The dungeon branch ignores count, because
// its record already gives what is left.
void MagazineClipController::ShowCurrBullets(int32_t count, int32_t cartridgeAllowance) {
    bulletsInClip = cartridgeAllowance;
    const bool shotgun = currType == WeaponType::Shotgun;
    if (IsDungonCell()) {
        int32_t left = 0;
        if (!DungonLeft(left)) return;
        if (shotgun)
            SetText(textBullets, fmt::format("{0}/{1}", std::max(cartridgeAllowance, 0),
                                             std::max(left - cartridgeAllowance, 0)));
        else
            SetText(textBullets, std::to_string(left));
        return;
    }
    if (IsTimeLevel()) {
        if (shotgun) {
            SetText(text_TimeLv, fmt::format("{0}/", cartridgeAllowance));
        } else {
            SetText(text_Rifle, "");
            if (km::Image* i = infinityRifle.Get()) i->SetEnabled(true);
        }
        return;
    }
    // Both layouts show the match's shots left, not the clip.
    if (shotgun)
        SetCurrBullets(Saturate(int64_t{toatlBullets} - count));
    else
        SetRifleText(int64_t{toatlBullets} - count);
}

void MagazineClipController::OnFillBullets(int32_t cartridgeAllowance,
                                           const std::shared_ptr<PlayerInfo>& currPlay) {
    if (IsDungonCell()) {
        int32_t left = 0;
        if (!DungonLeft(left) || !currPlay) return;
        // In the dungeon the clip is read from the player and cartridgeAllowance is not used, so
        // the player's clip must be refilled before this call.
        bulletsInClip = currPlay->bulletsInClip;
        SetText(textBullets, fmt::format("{0}/{1}", bulletsInClip, std::max(left - bulletsInClip, 0)));
        return;
    }
    // The reserve is what is neither fired nor in the new clip: 20 at the start, 8 fired and 6
    // loaded leave 6.
    if (currPlay)
        remainingBullets =
            Saturate(int64_t{currPlay->initedArrowCnt} - currPlay->curArrow - cartridgeAllowance);
    if (IsTimeLevel()) {
        SetText(text_TimeLv, fmt::format("{0}/", cartridgeAllowance));
        return;
    }
    // A negative reserve is only logged; the clip is still shown.
    if (remainingBullets < 0) km::Log::Error("The current cartridge margin is negative");
    SetCurrBullets(cartridgeAllowance);
}

void MagazineClipController::OnChangeWeapon(const corvane::WeaponDefine& weapon,
                                            const std::shared_ptr<PlayerInfo>& playerInfo,
                                            bool isRewardWeapon) {
    // Only the address is kept, so the caller's row must stay alive for as long as this controller
    // may read curr_Weapon.
    curr_Weapon = &weapon;
    const WeaponType type = TypeOf(&weapon);
    if (IsDungonCell()) {
        int32_t left = 0;
        if (!DungonLeft(left)) return;
        if (type == WeaponType::Shotgun && playerInfo) {
            playerInfo->bulletsInClip = std::min(left, weapon.clipCapcity);
            bulletsInClip = playerInfo->bulletsInClip;
            SetText(textBullets, fmt::format("{0}/{1}", bulletsInClip, left - bulletsInClip));
        } else {
            SetText(textBullets, std::to_string(left));
        }
        return;
    }
    // A Riflt shows no clip, so just its icon can change and the number stays as drawn.
    if (type == WeaponType::Riflt) {
        SetBulletIcon(weapon.id, WeaponType::Riflt);
        return;
    }
    if (type != WeaponType::Shotgun || !playerInfo) return;
    const int32_t capacity = weapon.clipCapcity;
    // A clip that fits the new weapon is left alone unless the weapon is a reward: at a capacity
    // of 6, 5 loaded bullets stay 5 while 8 are cut to 6.
    if (playerInfo->bulletsInClip <= capacity && !isRewardWeapon) return;
    if (IsTimeLevel()) {
        playerInfo->bulletsInClip = capacity;
        SetText(text_TimeLv, fmt::format("{0}/", capacity));
        return;
    }
    // Shots belong to the match and not to a weapon, so the new clip comes out of what has not
    // been fired: a total of 20 with 12 fired leaves 8, which a capacity of 6 splits into a clip
    // of 6 and a reserve of 2.
    const int32_t left = Saturate(int64_t{toatlBullets} - playerInfo->curArrow);
    remainingBullets = std::max(Saturate(int64_t{left} - capacity), 0);
    playerInfo->bulletsInClip = isRewardWeapon ? std::min(left, capacity) : capacity;
    SetText(text_shotGun, Count(playerInfo->bulletsInClip));
}

// Raises total and reserve together, so later subtractions include the reward. A Shotgun gets
// everything left as its clip: 20 plus 5 with 10 fired shows "x 15", and OnChangeWeapon later cuts
// a clip that is above the new capacity. Returns the new total.
int32_t MagazineClipController::OnRewardBulltes(int32_t count, const std::shared_ptr<PlayerInfo>& player) {
    toatlBullets = Saturate(int64_t{toatlBullets} + count);
    remainingBullets = Saturate(int64_t{remainingBullets} + count);
    const int32_t left = Saturate(int64_t{toatlBullets} - (player ? player->curArrow : 0));
    if (currType == WeaponType::Shotgun) {
        bulletsInClip = left;
        if (player) player->bulletsInClip = left;
        SetText(text_shotGun, Count(left));
    } else {
        SetRifleText(left);
    }
    return toatlBullets;
}

// The player is taken as a shared pointer by value, because the routine goes on after its caller
// has returned and needs its own share across the waits.
km::Routine MagazineClipController::RecoveryLeftBullets(std::shared_ptr<PlayerInfo> player,
                                                        const corvane::ChallengeDataDefine* /*challenge*/) {
    if (!player) co_return;
    bulletsInClip = LeftBullets(*player);
    // The number of rounds is fixed here, and the loop also tests bulletsInClip, because other
    // calls can change that count during the waits.
    const int32_t n = bulletsInClip;
    co_await km::WaitSeconds{kRecoveryDelay};
    const km::TemplateRef& icon = player->weaponType() == WeaponType::Shotgun ? oneDart : oneArrow;
    const auto tmpl = ObjectTemplate::FromAsset(icon);
    // The whole award is added to curScore at once, so the score does not depend on the icons
    // arriving. shown starts from the old score and climbs by kPointsPerBullet per landing, for
    // display only; it is shared because a landing can come after the routine has ended.
    auto shown = std::make_shared<int32_t>(player->curScore);
    player->curScore = Saturate(int64_t{player->curScore} + int64_t{bulletsInClip} * kPointsPerBullet);
    const km::Handle<MagazineClipController> self = GetHandleAs<MagazineClipController>();
    for (int32_t i = 0; i < n && bulletsInClip > 0; ++i) {
        // Without a template no icon flies, but the count still runs down and the sound still
        // plays.
        km::GameObject* obj = tmpl ? corvane::ObjectPools::GetObject(tmpl, glm::vec3(0.0f),
                                                                     glm::quat(1, 0, 0, 0), &GetTransform())
                                   : nullptr;
        --bulletsInClip;
        Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_TIMERACE_ENTRYFEE, false);
        if (obj) {
            obj->GetTransform().SetLocalScale(glm::vec3(1.0f));
            km::Image* image = obj->GetComponent<km::Image>();
            if (image) {
                // A pooled icon may return faded out from its last flight, so it is made opaque
                // before the new fade starts.
                image->SetAlpha(1.0f);
                km::UiTweens::Alpha(image, 0.0f, kIconFlight);
            }
            const km::GameObject* to = animPos.Get();
            // Without animPos the icon fades where it is, and the completion step still runs.
            const glm::vec3 target =
                to ? to->GetTransform().GetPosition() : obj->GetTransform().GetPosition();
            const km::Handle<km::GameObject> iconObj = obj->GetHandle();
            // The labels take the count as it stands on landing, not at launch. The icon goes back
            // to the pool even when the controller no longer exists.
            km::Tweens::Move(obj, target, kIconFlight).OnComplete([self, shown, iconObj] {
                MagazineClipController* m = self.Get();
                if (m) {
                    m->SetCurrBullets(m->bulletsInClip);
                    m->SetRifleText(m->bulletsInClip);
                    *shown += kPointsPerBullet;
                    if (corvane::UIFruitBar* bar = m->fruitBar.Get()) bar->UpdateCurrentScore(*shown);
                }
                if (km::GameObject* o = iconObj.Get()) corvane::ObjectPools::Destroy(o);
            });
        }
        co_await km::WaitSeconds{kIconInterval};
    }
}

void MagazineClipController::OnTimeChange(float time) {
    // Fractions of a second are dropped: 95.8 shows as 01:35.
    const int whole = static_cast<int>(time);
    SetText(textTimes, fmt::format("{0:02}:{1:02}", whole / 60, whole % 60));
}

// In a dungeon cell the flag plays no part and the text is redrawn from the record. Elsewhere the
// flag is stored, false leaves the text as it is, and true draws the weapon's own stock.
void MagazineClipController::OnEnableUpdateBullets(bool enableUpdate) {
    int32_t a = 0;
    if (IsDungonCell()) {
        if (!DungonLeft(a)) return;
        if (TypeOf(curr_Weapon) == WeaponType::Riflt) {
            SetText(textBullets, std::to_string(a));
            return;
        }
    } else {
        onUpdate = enableUpdate;
        if (!enableUpdate) return;
        a = curr_Weapon ? corvane::Player::instance().GetWeaponBulletCount(curr_Weapon->id) : 0;
        if (TypeOf(curr_Weapon) == WeaponType::Riflt) {
            SetText(textBullets, std::to_string(a));
            return;
        }
    }
    // A time level shows the clip without a reserve, and the icon moves with the number of digits.
    if (IsTimeLevel()) {
        SetText(textBullets, fmt::format("{0}/", bulletsInClip));
        SetBulletIconPos(bulletsInClip);
    } else {
        SetText(textBullets, fmt::format("{0}/{1}", bulletsInClip, std::max(a - bulletsInClip, 0)));
    }
}

void MagazineClipController::RefreshBulletsCount() {
    int32_t left = 0;
    // Asks for the count without the clamp, so a Riflt shows the plain difference from the record.
    if (!IsDungonCell() || !DungonLeft(left, false)) return;
    if (TypeOf(curr_Weapon) == WeaponType::Shotgun) {
        // The player holds the current clip, so it is copied before the reserve is worked out;
        // with 9 left and 5 in the clip the text reads "5/4".
        if (curPlayer) bulletsInClip = curPlayer->bulletsInClip;
        if (IsTimeLevel()) return;
        SetText(textBullets, fmt::format("{0}/{1}", bulletsInClip, std::max(left - bulletsInClip, 0)));
    } else {
        SetText(textBullets, std::to_string(left));
    }
}

void MagazineClipController::Awake() {
    // The cell index has to be set before this object wakes, since it is tested once here and the
    // listeners are not added later.
    if (!IsDungonCell()) return;
    km::Messenger::MarkAsPermanent(kUpdateBulletCount);
    km::Messenger::MarkAsPermanent(kRefreshBulletCount);
    const km::Handle<MagazineClipController> self = GetHandleAs<MagazineClipController>();
    updateListener_ =
        km::Subscription(km::Messenger::AddListener<bool>(kUpdateBulletCount, [self](bool enable) {
            if (MagazineClipController* m = self.Get()) m->OnEnableUpdateBullets(enable);
        }));
    refreshListener_ = km::Subscription(km::Messenger::AddListener<>(kRefreshBulletCount, [self] {
        if (MagazineClipController* m = self.Get()) m->RefreshBulletsCount();
    }));
}

void MagazineClipController::OnDestroy() {
    // Both are still empty when Awake added no listeners, so this needs no dungeon test.
    updateListener_ = {};
    refreshListener_ = {};
}

KM_COMPONENT(MagazineClipController, "MagazineClipController",
             km::Field("rifleBullets", &MagazineClipController::rifleBullets),
             km::Field("shotGunBullets", &MagazineClipController::shotGunBullets),
             km::Field("times", &MagazineClipController::times),
             km::Field("text_Rifle", &MagazineClipController::text_Rifle),
             km::Field("text_shotGun", &MagazineClipController::text_shotGun),
             km::Field("text_TimeLv", &MagazineClipController::text_TimeLv),
             km::Field("infinityShotGun", &MagazineClipController::infinityShotGun),
             km::Field("infinityRifle", &MagazineClipController::infinityRifle),
             km::Field("bulletsRifle", &MagazineClipController::bulletsRifle),
             km::Field("bullets", &MagazineClipController::bullets),
             km::Field("arrows", &MagazineClipController::arrows),
             km::Field("oneArrow", &MagazineClipController::oneArrow),
             km::Field("oneDart", &MagazineClipController::oneDart),
             km::Field("animPos", &MagazineClipController::animPos),
             km::Field("textTimes", &MagazineClipController::textTimes),
             km::Field("textBullets", &MagazineClipController::textBullets),
             km::Field("goEndless", &MagazineClipController::goEndless),
             km::Field("bulletIcon", &MagazineClipController::bulletIcon),
             km::Field("fruitBar", &MagazineClipController::fruitBar));

/*
 * Shows a stored level bonus as a flying ball and applies it when the ball arrives. The entry
 * check picks the kind of bonus, fills in the icon and text and works out the target position; the
 * flight then runs as delayed tweens that carry the bonus and its value by copy until landing. The
 * shared store is read at the start and cleared on landing, and a flag keeps a second presentation
 * from starting. The tween callbacks hold handles and look them up again, because the ball or the
 * component may be gone by then.
 */
#include "battle/practice/AwardInfo.h"

#include <fmt/format.h>

#include <vector>

#include "battle/view/ShootView.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "frame/core/Core.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "shooting/crosshair/CrosshairObject.h"

namespace {

constexpr float kLandFade = 0.5f;
constexpr float kShrink = 1.0f;

void PlayEffect(Qel::Sound::SoundEnum se) {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(se, false);
}

}  // namespace

void AwardInfo::CheckCurrAward(const corvane::ChallengeDataDefine* row) {
    std::map<int, int>& store = Global::awardDic;
    // A null row maps to end(), so the one test below covers a null row, a level without a bonus
    // and a repeated call.
    const auto it = row ? store.find(row->ID) : store.end();
    if (it == store.end() || isEnter) {
        store.clear();
        return;
    }
    CrosshairObject* cross = km::SceneManager::FindFirst<CrosshairObject>();
    crosshairObj = cross ? cross->GetHandleAs<CrosshairObject>() : km::Handle<CrosshairObject>();
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* level = tables ? tables->GetLevelByID(row->ID) : nullptr;
    // Without tables or a level entry the weapon falls back to Riflt, which leads to the bullet
    // bonus unless the row is a time level.
    type = level ? static_cast<WeaponType>(level->fittedWeapon) : WeaponType::Riflt;
    if (km::GameObject* m = mark.Get()) m->SetActive(true);
    const int v = it->second;
    // The time test comes first, so a time level fought with a shotgun still gets seconds, not
    // range. A value of 5 reads "+5s".
    if (row->ConstraintType == static_cast<int>(Global::Enum_ConstraintType::Time)) {
        Present(Bonus::Time, v, awardTime, fmt::format("+{0}{1}", v, "s"));
        const km::RectTransform* clock = countDownPos.Get();
        Fly(Bonus::Time, v, kTimeFlight, clock ? clock->GetTransform().GetPosition() : glm::vec3(0.0f));
    } else if (type == WeaponType::Shotgun) {
        const km::GameObject* eye = km::GameObject::Find(kEyeCamera);
        const km::Camera* cam = eye ? eye->GetComponent<km::Camera>() : nullptr;
        eyeCamera = cam ? cam->GetHandleAs<km::Camera>() : km::Handle<km::Camera>();
        Present(Bonus::Range, v, awardRanage, fmt::format("+{0}{1}", v, "%"));
        if (const CrosshairObject* c = crosshairObj.Get()) {
            // The crosshair lives in the world, so its position is converted to a screen point;
            // without the camera the raw world position is the target.
            const glm::vec3 pos = c->GetTransform().GetPosition();
            Fly(Bonus::Range, v, kRangeFlight, cam ? cam->WorldToScreenPoint(pos) : pos);
        }
    } else if (type == WeaponType::Riflt) {
        Present(Bonus::Bullets, v, awardBullet, fmt::format("+{0}", v));
        const ShootView* view = shootView.Get();
        const km::Text* counter = view ? view->bulletCount.Get() : nullptr;
        Fly(Bonus::Bullets, v, kBulletFlight,
            counter ? counter->GetTransform().GetPosition() : glm::vec3(0.0f));
    }
    isEnter = true;
}

// The text arrives already formatted, so the bonus kind and the value go unused here. The sprite
// is set before SetNativeSize, which sizes the image from it.
void AwardInfo::Present(Bonus, int, const km::SpriteRef& icon, const std::string& text) {
    if (km::Image* logo = awardLogo.Get()) {
        logo->SetSprite(icon);
        logo->SetNativeSize();
    }
    if (km::Text* info = awardInfo.Get()) info->SetText(text);
}

void AwardInfo::Fly(Bonus bonus, int v, float flyTime, glm::vec3 target) {
    km::GameObject* ball = goBall.Get();
    if (!ball) return;
    const km::Handle<km::GameObject> ballH = goBall;
    km::Tweens::DelayedCall(GetGameObject(), kPopDelay, [ballH] {
        km::GameObject* b = ballH.Get();
        if (!b) return;
        km::Tweens::Scale(b, glm::vec3(1.0f), 0.2).OnComplete([ballH] {
            if (km::GameObject* bb = ballH.Get()) km::Tweens::Scale(bb, glm::vec3(1.0f), 0.1);
            PlayEffect(Qel::Sound::SoundEnum::SE_BINGOBOARD);
        });
    });
    // The end size follows the weapon, not the bonus: on a time level with a rifle the ball still
    // shrinks to 0.
    const float endScale = type == WeaponType::Riflt ? 0.0f : 0.5f;
    const km::Handle<AwardInfo> self = GetHandleAs<AwardInfo>();
    // The move starts at 0.3 + 0.8 = 1.1 s, after the pop has ended at about 0.6 s. Shrinking
    // takes 1 s, longer than the longest flight of 0.7 s, so the ball lands while still shrinking.
    km::Tweens::DelayedCall(GetGameObject(), kPopDelay + kMoveDelay,
                            [ballH, self, bonus, v, flyTime, target, endScale] {
                                km::GameObject* b = ballH.Get();
                                if (!b) return;
                                km::Tweens::Move(b, target, flyTime).OnComplete([self, bonus, v] {
                                    if (AwardInfo* a = self.Get()) a->Land(bonus, v);
                                });
                                km::Tweens::Scale(b, glm::vec3(endScale), kShrink);
                            });
}

void AwardInfo::Land(Bonus bonus, int v) {
    if (km::GameObject* m = mark.Get()) m->SetActive(false);
    ShootView* view = shootView.Get();
    switch (bonus) {
        case Bonus::Time:
            if (view) view->OnRewardTime(v);
            break;
        case Bonus::Bullets:
            if (view) view->OnRewardBulltes(v);
            break;
        case Bonus::Range: {
            if (km::Text* info = awardInfo.Get()) km::UiTweens::Alpha(info, 0.0f, kLandFade);
            if (km::Image* logo = awardLogo.Get()) km::UiTweens::Alpha(logo, 0.0f, kLandFade);
            if (const CrosshairObject* c = crosshairObj.Get()) {
                std::vector<km::SpriteRenderer*> renderers;
                c->GetGameObject()->GetComponentsInChildren(renderers, true);
                // The name test is case-sensitive: "OuterRing" gets crosshairCircle, "ring" gets
                // crosshairPoint.
                for (km::SpriteRenderer* r : renderers)
                    r->SetSprite(r->GetGameObject()->GetName().find("Ring") != std::string::npos
                                     ? crosshairCircle
                                     : crosshairPoint);
            }
            break;
        }
    }
    PlayEffect(Qel::Sound::SoundEnum::SE_RESULT_TROPHY);
    Global::awardDic.clear();
}

KM_COMPONENT(AwardInfo, "AwardInfo", km::Field("awardInfo", &AwardInfo::awardInfo),
             km::Field("awardLogo", &AwardInfo::awardLogo), km::Field("awardBullet", &AwardInfo::awardBullet),
             km::Field("awardRanage", &AwardInfo::awardRanage), km::Field("awardTime", &AwardInfo::awardTime),
             km::Field("shootView", &AwardInfo::shootView), km::Field("goBall", &AwardInfo::goBall),
             km::Field("mark", &AwardInfo::mark), km::Field("crosshairCircle", &AwardInfo::crosshairCircle),
             km::Field("crosshairPoint", &AwardInfo::crosshairPoint),
             km::Field("countDownPos", &AwardInfo::countDownPos));

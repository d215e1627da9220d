#pragma once
// UIShootResult: the per-shot popup of the shooting HUD (the view's ringUI). ShowRingNum shows a
// shot's points: plain in the `common` group ("ShootResult_Show"); with an achievement the badge
// for the hit count (great 2, Wonderful 3, perfect otherwise) and either the points in `common`
// on a shotgun ("ShootResult_Show_New") or "x <hits>" and the points in the `combo` group
// ("ShootResult_achievement"). showMiss shows "MISS". Both return the played clip's length, which
// the match uses to time what follows; a negative score outside the dungeon shows nothing and
// returns 0. Main thread only.

#include <memory>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shooting/record/WeaponType.h"

class UIShootResult : public km::Component {
public:
    static constexpr const char* kShow = "ShootResult_Show";
    static constexpr const char* kShowNew = "ShootResult_Show_New";
    static constexpr const char* kAchievement = "ShootResult_achievement";

    km::Handle<km::ClipPlayer> animCtrl;
    km::Handle<km::Text> txt_Result_Common;
    std::shared_ptr<const km::Sprite> great;
    std::shared_ptr<const km::Sprite> great_cn;
    std::shared_ptr<const km::Sprite> Wonderful;
    std::shared_ptr<const km::Sprite> Wonderful_cn;
    std::shared_ptr<const km::Sprite> perfect;
    std::shared_ptr<const km::Sprite> perfect_cn;
    km::Handle<km::Image> achievement;
    km::Handle<km::Image> achievementNew;
    km::Handle<km::GameObject> common;
    km::Handle<km::GameObject> combo;
    km::Handle<km::Text> comboCount;
    km::Handle<km::Text> comboScore;
    km::Handle<km::Text> txt_Miss_Result;

    float ShowRingNum(int num, int countOfHit, bool isMakeAchievement, WeaponType type);
    float showMiss();

private:
    float PlayClip(const char* name);
    void ShowCommon(int num);
};

#pragma once
// WeaponSysBattle: the weapon panel ("UnPack/WeaponSystermNew"), opened by the weapon button.
// Its recycling list holds one entry per id of WeaponSystermEnter::owendWeaponList, made from
// the dungeon item template while the dungeon expedition is active, else the normal one; each
// item's DynamicWeaponItem binds its entry (onUpdateItem).
//
// OnClose (the background button): while the dungeon expedition is active
// "ON_CHANGE_WEAPON_ICON" with the level's type; the battle resumes; while the opening clip
// still plays the panel stays open. Otherwise "WeaponSysAniClose" plays and when its length has
// passed the panel is destroyed, in a dungeon cell battle "ON_UPDATE_BULLET_COUNT" true, and
// the weapon button slides back to x = -10 in 0.3 s.

#include <cstdint>

#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

namespace km {
class Button;
class ClipPlayer;
class Image;
class RecyclingList;
class RectTransform;
}  // namespace km
class WeaponSystermEnter;

class WeaponSysBattle : public km::Component {
public:
    static constexpr const char* kOpenClip = "WeaponSysAni";
    static constexpr const char* kCloseClip = "WeaponSysAniClose";

    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::Button> bg;
    // The selected mark of the item currently chosen.
    static km::Handle<km::Image>& selectedImg();
    km::Handle<km::RectTransform> rectBtn;
    static int32_t& level();
    km::Handle<WeaponSystermEnter> weaponSys;
    km::Handle<km::RecyclingList> list;
    km::TemplateRef normalItem;
    km::TemplateRef dungeonItem;

    void OnClose();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    km::RoutineHandle closeCall_;
};

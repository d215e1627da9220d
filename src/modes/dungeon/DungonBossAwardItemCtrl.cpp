/*
 * Presents one award in a set of widgets shared by four kinds of content, so each entry method
 * also hides or blanks widgets that belong to the other kinds. Points and gold meet in InitAmount,
 * while weapons and mate equipment look up a table row for their name and art. The weapon path
 * hands its id to SetWeaponIcon through mWeaponID.
 */
#include "modes/dungeon/DungonBossAwardItemCtrl.h"

#include <string>

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/res/ResourcePaths.h"
#include "modes/dungeon/DungonAwardPictures.h"
#include "ui/widgets/HandleSteps.h"

namespace {

void Show(const km::Handle<km::GameObject>& h, bool on) {
    if (km::GameObject* o = h.Get()) o->SetActive(on);
}

// Switches the image's whole game object, so its children appear and vanish with it.
void ShowImage(const km::Handle<km::Image>& h, bool on) {
    if (km::Image* i = h.Get()) i->GetGameObject()->SetActive(on);
}

corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

}  // namespace

// The flag picks one of two icons and the caption: InitAmount(true, 50) shows the gold icon,
// "GOLD" and "50". The fragment texts are blanked because the amount goes to otherCount.
void DungonBossAwardItemCtrl::InitAmount(bool gold, int32_t count) {
    Show(pointIcon, !gold);
    Show(goldIcon, gold);
    ShowImage(weaponIcon, false);
    ShowImage(weaponLevel, false);
    Show(fragmentIcon, false);
    SetText(fragmentCount, "");
    SetText(weaponName, gold ? "GOLD" : "POINT");
    SetText(otherCount, std::to_string(count));
}

void DungonBossAwardItemCtrl::InitPointData(int32_t pointCount) {
    InitAmount(false, pointCount);
}

void DungonBossAwardItemCtrl::InitGoldData(int32_t goldCount) {
    InitAmount(true, goldCount);
}

void DungonBossAwardItemCtrl::InitWeaponData(int32_t weaponID, int32_t fragment) {
    Show(goldIcon, false);
    Show(pointIcon, false);
    SetText(otherCount, "");
    // Must be stored before SetWeaponIcon below, which takes no argument and reads the id from
    // here.
    mWeaponID = weaponID;
    corvane::TableData* tables = Tables();
    const auto* row = tables ? tables->GetWeaponByid(weaponID) : nullptr;
    // With no row the name, count, badge and picture keep their earlier content; only the amount
    // widgets have been cleared by then.
    if (!row) return;
    SetWeaponLevel(row->grade);
    SetWeaponIcon();
    SetText(weaponName, row->name);
    SetText(fragmentCount, std::to_string(fragment));
}

void DungonBossAwardItemCtrl::InitFragmentData(int32_t equipID, int32_t fragment) {
    Show(goldIcon, false);
    Show(pointIcon, false);
    // This path sets no grade, so the badge is hidden.
    ShowImage(weaponLevel, false);
    SetText(otherCount, "");
    corvane::TableData* tables = Tables();
    const auto* row = tables ? tables->GetMateEquipmentByID(equipID) : nullptr;
    if (row) {
        if (km::Image* icon = weaponIcon.Get()) {
            const auto atlas = km::Resources::Load<km::AtlasAsset>(std::string(ResourcePaths::MateIconAtlas));
            // A missing atlas skips only the sprite; the size, scale and rotation below are still
            // applied.
            if (atlas) icon->SetSprite(km::AssetPayload<km::Sprite>::From(atlas->GetSprite(row->iconName)));
            icon->SetNativeSize();
            km::Transform& t = icon->GetGameObject()->GetTransform();
            // The scale works on top of the native size, so a sprite 200 units wide appears 110
            // wide within its parent.
            t.SetLocalScale(glm::vec3(0.55f));
            // The identity rotation (w = 1) removes any tilt the icon had.
            t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        SetText(weaponName, row->name);
    }
    // Written outside the row check, so the count appears even for an unknown equipID.
    SetText(fragmentCount, std::to_string(fragment));
}

void DungonBossAwardItemCtrl::SetWeaponLevel(int32_t weaponGrade) {
    DungonAwardPictures::SetGradeBadge(weaponLevel, weaponGrade);
}

void DungonBossAwardItemCtrl::SetWeaponIcon() {
    DungonAwardPictures::SetWeaponPicture(weaponIcon, mWeaponID);
}

KM_COMPONENT(DungonBossAwardItemCtrl, "DungonBossAwardItemCtrl",
             km::Field("goldIcon", &DungonBossAwardItemCtrl::goldIcon),
             km::Field("pointIcon", &DungonBossAwardItemCtrl::pointIcon),
             km::Field("weaponIcon", &DungonBossAwardItemCtrl::weaponIcon),
             km::Field("weaponLevel", &DungonBossAwardItemCtrl::weaponLevel),
             km::Field("weaponName", &DungonBossAwardItemCtrl::weaponName),
             km::Field("fragmentCount", &DungonBossAwardItemCtrl::fragmentCount),
             km::Field("fragmentIcon", &DungonBossAwardItemCtrl::fragmentIcon),
             km::Field("mWeaponID", &DungonBossAwardItemCtrl::mWeaponID),
             km::Field("otherCount", &DungonBossAwardItemCtrl::otherCount));

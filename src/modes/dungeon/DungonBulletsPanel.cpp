#include "modes/dungeon/DungonBulletsPanel.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void DungonBulletsPanel::OnInitGetByAD(int32_t cell, int32_t weapon) {
    cellIndex = cell;
    weaponId = weapon;
    if (km::Text* t = title.Get()) t->SetText("Watch the video to fill the bullet");
    if (km::GameObject* icon = adIcon.Get()) icon->SetActive(true);
    if (km::Text* t = countText.Get()) t->SetText(km::Format("+{0}", kRefill));
}

KM_COMPONENT(DungonBulletsPanel, "DungonBulletsPanel", km::Field("title", &DungonBulletsPanel::title),
             km::Field("adIcon", &DungonBulletsPanel::adIcon),
             km::Field("countText", &DungonBulletsPanel::countText));

#include "rewards/RewardWeaponPanel.h"

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

void RewardWeaponPanel::OnInitDirect(int32_t id) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    corvane::WeaponDefine missing;
    const corvane::WeaponDefine* row = tables ? tables->GetWeaponByid(id, &missing) : &missing;
    if (row == &missing) {
        km::Log::Errorf("RewardWeaponPanel.OnInitDirect: no weapon {}", id);
        weaponId = 0;
        km::GameObject::Destroy(GetGameObject());
        return;
    }
    weaponId = id;
    corvane::Player& player = corvane::Player::instance();
    player.SetFragmentCounts(id, row->maxFragmentCount);
    player.SetWeaponOwn(id);
    player.SetWeaponInUse(id);
    GetGameObject()->SetActive(true);
}

KM_COMPONENT(RewardWeaponPanel, "RewardWeaponPanel");

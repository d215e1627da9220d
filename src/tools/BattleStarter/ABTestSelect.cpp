/*
 * Grants weapons and equipment fragments by reading rows from the shared table data and passing
 * their ids to the player singleton. Each grant returns without effect when the tables are absent,
 * and the two fragment grants end by quitting the application.
 */
#include "tools/BattleStarter/ABTestSelect.h"

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"

void ABTestSelect::Start() {
    km::GameObject::Destroy(this);
}

void ABTestSelect::GetAllWeapon() {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) return;
    for (const corvane::WeaponDefine& row : tables->Weapon)
        if (row.isCommon > 0) corvane::Player::instance().SetWeaponOwn(row.id);
}

void ABTestSelect::UnLockMate(int mateId) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    corvane::GameMateDefine* mate = tables ? tables->GetGameMateByID(mateId) : nullptr;
    if (!mate || mate->equipments.empty()) return;
    // A piece without a MateEquipment row is skipped and the rest are still granted; the quit
    // below follows even if no piece had a row.
    for (const int32_t piece : mate->equipments)
        if (corvane::MateEquipmentDefine* e = tables->GetMateEquipmentByID(piece))
            corvane::Player::instance().AddEquipmentFragments(piece, e->maxFragmentCount);
    km::Application::Quit();
}

void ABTestSelect::UnLockEquip(int equipId, int count) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!tables || !tables->GetMateEquipmentByID(equipId)) return;
    // The count goes on as given; unlike UnLockMate, this path does not read maxFragmentCount.
    corvane::Player::instance().AddEquipmentFragments(equipId, count);
    km::Application::Quit();
}

KM_COMPONENT(ABTestSelect, "ABTestSelect");

#pragma once
// ABTestSelect: debug unlocks. When it starts it removes itself from its object, so in a normal
// scene nothing can call them; a test calls them on a component that has not started.
//   GetAllWeapon()           every Weapon row with isCommon > 0 is owned.
//   UnLockMate(mateId)       each piece of the GameMate row's equipments list gets its
//                            MateEquipment row's maxFragmentCount fragments, then the application
//                            quits; a missing row or an empty list: nothing (no quit).
//   UnLockEquip(id, count)   the piece gets `count` fragments and the application quits; a piece
//                            the table lacks: nothing (no quit).

#include "engine/scene/Component.h"

class ABTestSelect : public km::Component {
public:
    void Start() override;

    void GetAllWeapon();
    void UnLockMate(int mateId);
    void UnLockEquip(int equipId, int count);
};

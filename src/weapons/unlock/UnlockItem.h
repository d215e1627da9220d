#pragma once
// UnlockItem: one cell of the 2D unlock screen's batch list ("UnPack/UnLockItem"). SetWeaponInfo
// shows the weapon's drawing (kept as the template has it, with the error line
// ">>>>>>>>>>>>当前武器解锁图缺失", when there is none), name and grade badge, marks the weapon new
// (-1 under its name in the preference store) and makes it InStock. Main thread only.

#include "data/TableData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UnlockPanel;

class UnlockItem : public km::Component {
public:
    static constexpr const char* kMissingDrawing = ">>>>>>>>>>>>当前武器解锁图缺失";

    km::Handle<km::Image> gun;
    km::Handle<km::Text> weaponName;
    km::Handle<km::Image> weaponLevel;

    void SetWeaponInfo(const corvane::WeaponDefine& row, UnlockPanel* panel);
    void SetWeaponLevel(int32_t grade);
};

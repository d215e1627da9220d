// Registration of the practice HUD's award and room widgets.
#include "battle/practice/AwardRoomManager.h"

#include "battle/practice/UIRoom.h"
#include "battle/view/PracticeShootView.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "modes/rooms/BaseRoomInfo.h"

// The key list is empty because the class declares no members of its own to fill.
KM_COMPONENT(AwardRoomManager, "AwardRoomManager");

// Each key string is paired by hand with a member pointer. The compiler checks the pointer but not
// the string, so renaming a member leaves its key unchanged.
KM_COMPONENT(UIRoom, "UIRoom", km::Field("inRoom", &UIRoom::inRoom), km::Field("commRoom", &UIRoom::commRoom),
             km::Field("bossRoom", &UIRoom::bossRoom), km::Field("awardRoom", &UIRoom::awardRoom),
             km::Field("angleRoom", &UIRoom::angleRoom), km::Field("demonRoom", &UIRoom::demonRoom),
             km::Field("roomTypeImg", &UIRoom::roomTypeImg));

// Room keys such as commRoom and bossRoom repeat those of UIRoom above but point at
// UIRoomManager's own members; a change to one list does not carry over to the other.
KM_COMPONENT(UIRoomManager, "UIRoomManager", km::Field("allRooms", &UIRoomManager::allRooms),
             km::Field("roomLogo", &UIRoomManager::roomLogo),
             km::Field("enemyCount", &UIRoomManager::enemyCount),
             km::Field("commRoom", &UIRoomManager::commRoom), km::Field("bossRoom", &UIRoomManager::bossRoom),
             km::Field("awardRoom", &UIRoomManager::awardRoom),
             km::Field("angleRoom", &UIRoomManager::angleRoom),
             km::Field("demonRoom", &UIRoomManager::demonRoom),
             km::Field("praShootView", &UIRoomManager::praShootView),
             km::Field("mWaveTrans", &UIRoomManager::mWaveTrans),
             km::Field("offsetX", &UIRoomManager::offsetX));

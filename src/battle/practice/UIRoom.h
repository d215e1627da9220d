#pragma once
// UIRoom and UIRoomManager: the room icons and the room list of the practice HUD. They hold their
// sprites and references; the only behaviour is UIRoom::LeaveRoom, which shows the icon's in-room
// mark (nothing in the game calls it). What the list shows is template content.

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class BaseRoomInfo;
class PracticeShootView;

class UIRoom : public km::Component {
public:
    km::Handle<km::GameObject> inRoom;
    km::SpriteRef commRoom;
    km::SpriteRef bossRoom;
    km::SpriteRef awardRoom;
    km::SpriteRef angleRoom;
    km::SpriteRef demonRoom;
    km::Handle<km::Image> roomTypeImg;

    void LeaveRoom() {
        if (km::GameObject* mark = inRoom.Get()) mark->SetActive(true);
    }
};

class UIRoomManager : public km::Component {
public:
    std::vector<km::Handle<UIRoom>> allRooms;
    // The room records of the list and the current one (none in this game).
    std::vector<km::Handle<BaseRoomInfo>> roomList;
    km::Handle<BaseRoomInfo> currRoomInfo;
    km::Handle<km::Image> roomLogo;
    km::Handle<km::Text> enemyCount;
    km::SpriteRef commRoom;
    km::SpriteRef bossRoom;
    km::SpriteRef awardRoom;
    km::SpriteRef angleRoom;
    km::SpriteRef demonRoom;
    km::Handle<PracticeShootView> praShootView;
    km::Handle<km::GameObject> mWaveTrans;
    float offsetX = 0.02f;
    km::TweenHandle ltd;
};

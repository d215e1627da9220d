#pragma once
// DungonSettlePanel: the end of a dungeon battle ("Prefabs/UI/DungonSettlePanel"). So far it
// keeps the result and calls the continuation back once when it is closed (Close, its button's
// operation). Main thread only.

#include <functional>
#include <memory>

#include "engine/scene/Component.h"

class PlayerInfo;

class DungonSettlePanel : public km::Component {
public:
    bool isWin = false;

    void OnDungonSettle(std::shared_ptr<PlayerInfo> player, bool win, std::function<void()> callBack);
    // Closes the panel: the object goes and the continuation runs (once).
    void Close();

private:
    std::shared_ptr<PlayerInfo> player_;
    std::function<void()> callBack_;
};

/*
 * Keeps a battle's result and a continuation until the panel is closed, when it destroys its own
 * object and then runs the continuation.
 */
#include "modes/dungeon/DungonSettlePanel.h"

#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "shooting/player/PlayerInfo.h"

void DungonSettlePanel::OnDungonSettle(std::shared_ptr<PlayerInfo> player, bool win,
                                       std::function<void()> callBack) {
    player_ = std::move(player);
    isWin = win;
    callBack_ = std::move(callBack);
}

void DungonSettlePanel::Close() {
    // Emptying the member first makes a second Close run nothing, and the call needs no member
    // once destruction was requested.
    std::function<void()> done = std::exchange(callBack_, nullptr);
    km::GameObject::Destroy(GetGameObject());
    if (done) done();
}

KM_COMPONENT(DungonSettlePanel, "DungonSettlePanel", km::Field("isWin", &DungonSettlePanel::isWin),
             km::Op("Close", &DungonSettlePanel::Close));

#include "menu/GameBGView.h"

#include <string>

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Resettable.h"

namespace {

km::Handle<GameBGView>& Live() {
    static km::Resettable<km::Handle<GameBGView>> live("GameBGView", km::ResetLayer::Game);
    return *live;
}

}  // namespace

GameBGView* GameBGView::Current() {
    return Live().Get();
}

void GameBGView::Awake() {
    Live() = GetHandleAs<GameBGView>();
}

void GameBGView::OnDestroy() {
    if (Live().Get() == this) Live().Reset();
}

void GameBGView::Refresh() {
    const corvane::Player& player = corvane::Player::instance();
    if (km::Text* t = dollarText.Get()) t->SetText(std::to_string(player.dollars()));
    if (km::Text* t = talentPointText.Get()) t->SetText(std::to_string(player.GetTalentPoint()));
}

KM_COMPONENT(GameBGView, "GameBGView", km::Field("dollarText", &GameBGView::dollarText),
             km::Field("talentPointText", &GameBGView::talentPointText));

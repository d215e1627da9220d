#pragma once
// UIFruitBar: the HUD strip of the shoot-root panel that serves two kinds of level. On a fruit
// level it fills one UIFruit slot per fruit goal (placed at the anchors PosList gives for that
// many goals; slots without a goal keep their template state). On every other level it shows the
// crown score "<score>/<last threshold>", updated by every score update and, at the match end,
// by the magazine as it turns the bullets left into points. On both, "GET_CROWN" plays the
// trophy sound (at every event) and swaps the crown picture for the crown animation.
//
// Its camera is the world camera of the shoot view's canvas ("UICamera", under the shooter's eye
// camera), taken when the bar starts; the slots map hit points through it. Listeners of
// "GET_CROWN" and "UPDATE_PLAYER_SCORE" are added when the bar starts and removed with it.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/events/ListenerHandle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "modes/FruitIconInfo.h"

class PlayerInfo;
class PosList;
class ShootView;

namespace corvane {

class UIFruit;

class UIFruitBar : public km::Component {
public:
    static constexpr const char* kTrophySound = "SE_SETRESULT_TROPHY_APPEAR";

    // ---- template ----
    km::Handle<km::GameObject> crownImage;
    km::Handle<km::GameObject> crownAnim;
    km::Handle<km::Text> crownScore;
    std::vector<km::Handle<UIFruit>> fruits;
    std::vector<FruitIconInfo> fruitConf;
    km::Handle<km::GameObject> animRoot;
    km::Handle<PosList> posList;
    km::Handle<ShootView> view;

    km::Handle<km::Camera> uiCamera;
    // The level's highest score threshold; 0 on fruit levels.
    int32_t maxScore = 0;

    // Fills the slots with the pending goals (fruit levels only).
    void Init();
    // The crown score text of an ordinary level.
    void InitCrownInfo();
    void UpdateCurrentScore(const std::shared_ptr<PlayerInfo>& playerInfo, bool b);
    void UpdateCurrentScore(int currentScore);
    void OnGetCrown();
    // The sprite of the first entry whose name contains `name`; null when none does.
    km::SpriteRef FindSpriteByName(std::string_view name) const;

    void Start() override;
    void OnDestroy() override;

private:
    km::Subscription crownListener_;
    km::Subscription scoreListener_;
};

}  // namespace corvane

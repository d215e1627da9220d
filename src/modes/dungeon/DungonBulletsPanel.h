#pragma once
// DungonBulletsPanel ("Prefabs/UI/DungonBulletsPanel"), so far as the weapon bar opens it:
// OnInitGetByAD prepares the refill of one weapon's dungeon bullets by a rewarded ad: the title
// "Watch the video to fill the bullet", the ad icon on its button and "+10". `endPos` is where
// the bullets fly to; `OnComplete` is called after a successful refill, `OnGiveup` when the player
// turns it down (the ad road itself is not here yet).

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class Text;
}

class DungonBulletsPanel : public km::Component {
public:
    static constexpr int32_t kRefill = 10;

    km::Handle<km::Text> title;
    km::Handle<km::GameObject> adIcon;
    km::Handle<km::Text> countText;
    int32_t cellIndex = 0;
    int32_t weaponId = 0;
    glm::vec3 endPos{0.0f};
    std::function<void()> OnComplete;
    // Called when the player turns the refill down.
    std::function<void()> OnGiveup;

    void OnInitGetByAD(int32_t cellIndex, int32_t weaponId);
};

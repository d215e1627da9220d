#pragma once
// BuyBulletsPanel ("UnPack/BuyBulletsPanel"), so far as the weapon bar opens it: OnInit shows
// the weapon's bullets against its bulletLimit ("{0}/{1}"), the bullets to add ("+{0}", the
// limit minus the count), the price per bullet floor(1000 / bulletLimit) and the refill hint
// " Get 1 free bullet every <ceiling(60 / restoreSpeed)> seconds". A divisor of 0 or less leaves
// out the price, or the hint's number. `endPos` is where bought bullets fly to; `OnComplete` is
// called after buying (the buying itself is not here yet).

#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace corvane {
struct WeaponDefine;
}
namespace km {
class Text;
}

class BuyBulletsPanel : public km::Component {
public:
    km::Handle<km::Text> bulletsText;
    km::Handle<km::Text> addText;
    km::Handle<km::Text> priceText;
    km::Handle<km::Text> hintText;
    glm::vec3 endPos{0.0f};
    std::function<void()> OnComplete;

    void OnInit(const corvane::WeaponDefine& weapon);
};

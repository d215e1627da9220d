#pragma once
// HaemalStrandInfo: the logic of a pip life bar (the first child of "UnPack/HaemalStrand").
// A target of life L shows L - 1 pips (`mTrans` in order; each pip's first child carries the
// fill image), the background widened by `spacing` per pip, the bar hidden until the first hit.
//
// OnBeingHit(life left): nothing at 0 or less. Otherwise the bar shows, its clip
// "HaemalStrandAni" plays at speed 0.18, and 0.5 s later pip number `life` (index life - 1) empties
// over 0.2 s; when that was pip 1 the break effect `goFX` plays at `shield` ("FX IS NULL" is
// logged when none is made) and the bar hides 0.5 s later. A life beyond the pips changes no pip
// (the bar still shows). Each hit runs its own delayed emptying; the delayed calls hold the bar
// by handle and do nothing once it is gone. The bar stays in the scene after its target dies.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace km {
class ClipPlayer;
class RectTransform;
class Template;
}  // namespace km

class HaemalStrandInfo : public km::Component {
public:
    static constexpr const char* kHitClip = "HaemalStrandAni";

    km::Handle<km::RectTransform> mContentBG;
    km::Handle<km::RectTransform> itemRect;
    int32_t currHP = 0;
    std::vector<km::Handle<km::GameObject>> mTrans;
    float spacing = 16.0f;
    std::shared_ptr<const km::Template> goFX;
    km::Handle<km::GameObject> shield;
    km::Handle<km::ClipPlayer> ani;

    void OnInit(int32_t life);
    void OnInitHaemalStrand(int32_t count);
    void OnBeingHit(int32_t mCurrHp);

private:
    // The last pip is empty: the shield breaks and the bar hides 0.5 s later.
    void Break();
};

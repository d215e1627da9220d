#pragma once
// PropaneTank_Explode: the exploding propane tank prop of the field scenes, driven by the "Fire1" to "Fire3"
// buttons (BlastProp.h). Its clip player on `PropaneTankExplode` plays "PropaneTankExplodeAnim".

#include <memory>

#include "targets/props/BlastProp.h"

class PropaneTank_Explode : public BlastProp {
public:
    static constexpr const char* kClip = "PropaneTankExplodeAnim";

    km::Handle<km::GameObject> PropaneTank;
    km::Handle<km::GameObject> PropaneTankExplode;
    // The clip's template slot; the clip is played by name and nothing reads this.
    std::shared_ptr<const km::AnimationClip> PropaneTankExplodeAnim;

protected:
    km::GameObject* Intact() const override { return PropaneTank.Get(); }
    km::GameObject* Exploding() const override { return PropaneTankExplode.Get(); }
    std::string_view ClipName() const override { return kClip; }
};

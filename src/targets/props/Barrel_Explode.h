#pragma once
// Barrel_Explode: the exploding barrel prop of the field scenes, driven by the "Fire1" to "Fire3" buttons
// (BlastProp.h). Its clip player on `BarrelExplode` plays "BarrelExplodeAnim".

#include <memory>

#include "targets/props/BlastProp.h"

class Barrel_Explode : public BlastProp {
public:
    static constexpr const char* kClip = "BarrelExplodeAnim";

    km::Handle<km::GameObject> Barrel;
    km::Handle<km::GameObject> BarrelExplode;
    // The clip's template slot; the clip is played by name and nothing reads this.
    std::shared_ptr<const km::AnimationClip> BarrelExplodeAnim;

protected:
    km::GameObject* Intact() const override { return Barrel.Get(); }
    km::GameObject* Exploding() const override { return BarrelExplode.Get(); }
    std::string_view ClipName() const override { return kClip; }
};

#pragma once
// Crate_Explode: the crate demo (scene "CrateDemo"), driven by the "Fire1" to "Fire3" buttons as the
// exploding props are (BlastProp.h): Fire1 swaps the crate for its exploded version playing
// "CrateExplodeAnim", with its particles, sound, scorch mark and a light fading from fadeStart
// (30) to fadeEnd (0) over fadeTime (1 s), and sets the main-texture offset ("_MainTex") of each
// of the forty wood pieces' own material, WoodPiece_01 to WoodPiece_40, to (0.5, 0). Fire2
// freezes the fade and pauses the effects; Fire3 restores the crate.

#include <array>
#include <memory>

#include "targets/props/BlastProp.h"

#define KM_CRATE_WOOD_PIECES(X)                                                                           \
    X(01)                                                                                                 \
    X(02) X(03) X(04) X(05) X(06) X(07) X(08) X(09) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) \
        X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33) X(34)   \
            X(35) X(36) X(37) X(38) X(39) X(40)

class Crate_Explode : public BlastProp {
public:
    static constexpr const char* kClip = "CrateExplodeAnim";
    static constexpr int kWoodPieces = 40;

    Crate_Explode() { fadeStart = 30.0f; }

    km::Handle<km::GameObject> Crate;
    km::Handle<km::GameObject> CrateExplode;
    // The clip's template slot; the clip is played by name and nothing reads this.
    std::shared_ptr<const km::AnimationClip> CrateExplodeAnim;
#define KM_CRATE_WOOD_MEMBER(n) km::Handle<km::GameObject> WoodPiece_##n;
    KM_CRATE_WOOD_PIECES(KM_CRATE_WOOD_MEMBER)
#undef KM_CRATE_WOOD_MEMBER

    // The forty pieces in number order.
    std::array<km::Handle<km::GameObject>, kWoodPieces> WoodPieces() const;

    void Update() override;

protected:
    km::GameObject* Intact() const override {
        return Crate.Get();
    }
    km::GameObject* Exploding() const override {
        return CrateExplode.Get();
    }
    std::string_view ClipName() const override {
        return kClip;
    }
};

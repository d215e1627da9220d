#pragma once
// TimeBombTarget: a bomb with a visible fuse. The fuse burns (AutoDestTime falls by the frame
// time) while AutoDestroy is set and the fuse is not held (`isStop`: the round pause and the game
// pause hold it, activation and resume release it); the display shows "SS:HH" of what is left,
// truncated (5.678 s: 05:67), red with its clock below 3 s. At zero, or when the bomb is killed,
// it blows (`Crushing`), once: blowing stops the fuse, so a killed bomb does not blow again.
//
// Crushing: HidingObjs hidden, FX shown; its audio source plays unless sound effects are muted;
// own renderer, collider off and body kinematic; "BOMB_IN_BARREL" plays and bombPars play; every
// chunk is shown, woken, its mesh collider on, pushed by (U + u1 F + u2 R) x ExplosionForce (u1 in
// [0.2, 0.5], u2 in [-0.5, 0.5]) and turned by U x (-ChunksRotation) x u3 and R x
// (-ChunksRotation) x u4 (relative, u3 and u4 in [-5, 5]); F/U/R are the axes of the parent
// target's model when there is one, else of its own model, else of the bomb's object. A bomb with
// a parent target leaves its model behind in the world. `time` s later (DestroyAftertime) Destroy
// hides it, destroys its target without removing it, and starts the next round without spending a
// bullet when the round is cleared and the match has not ended. `death` answers `time`, `hit` 0
// (and plays "hit").
//
// While km::Application::IsEditor is set, holding "z" restarts the fuse at 0.2 s.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/burst/PartsBurst.h"

class TimeBombTarget : public AnimationPlayer {
public:
    std::vector<km::Handle<km::GameObject>> Chunks;
    std::vector<km::Handle<km::GameObject>> HidingObjs;
    float ExplosionForce = 200.0f;
    float ChunksRotation = 20.0f;
    bool DestroyAftertime = true;
    float time = 15.0f;
    km::Handle<km::GameObject> FX;
    bool AutoDestroy = true;
    float AutoDestTime = 2.0f;
    km::Handle<km::Text> TimeText;
    km::Handle<km::Image> clock;
    std::vector<km::Handle<km::ParticleSystem>> bombPars;
    km::Handle<km::AudioSource> mAudioSource;
    bool isStop = false;
    bool hasBlown = false;
    corvane::BurstDraw draw;

    void Start() override;
    void Update() override;

    bool PauseAnimation() override {
        isStop = true;
        return false;
    }
    bool PauseAnimation(float factor) override {
        isStop = factor == 0.0f;
        return false;
    }
    float idle() override {
        isStop = false;
        return 0.0f;
    }
    float reaction() override {
        isStop = false;
        return 0.0f;
    }
    float hit(ShootResult* sr, ShootData* data, int life) override;
    float death(ShootResult* sr, ShootData* data) override;
    bool IsAnimPause() override { return isStop; }
    bool IsDanGer() const { return AutoDestTime < 3.0f; }

    void Crushing();
    void BombEff();
    void Destroy();
    void CheckDestroyTime();
    void SetText();
};

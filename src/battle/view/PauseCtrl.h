#pragma once
// PauseCtrl: the in-battle pause of the target-practice view, for panels that open over a running
// match (the weapon panel, the help rewards, the dungeon run-out). It holds the view's start and
// wave animations, the current round's targets, the HUD's target markers and the level clocks;
// the engine's time scale stays 1, so delayed calls and routines nothing holds run on.
//
// PauseOrStart(true): the view's shooter taken at the first pause; the view's own pause step; the
// flag; the round's targets at animation factor 0; the markers paused. PauseOrStart(false), only
// after a pause: the targets at factor 1, the flag off, the view resumed, a Time level's timer on
// (even when the pause came during the start countdown) or a TimeFruit level's clock restarted,
// the markers resumed. No counter: one resume releases any number of pauses. While paused, every
// frame holds the clocks again, so nothing else restarts them.
//
// The quit and pause dialog holds a match with the same steps (Hold, Release, HoldClocks).

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class Shooter;
class ShootView;

class PauseCtrl : public km::Component {
public:
    // The view it pauses (the template's shoot root; found among the parents when unset).
    km::Handle<ShootView> view;
    bool Pause = false;
    km::Handle<Shooter> shooter;

    void PauseOrStart(bool isPause);
    void Update() override;

    // The pause steps and the resume steps on a shooter and a view (either may be null).
    static void Hold(Shooter* s, ShootView* v);
    static void Release(Shooter* s, ShootView* v);
    // While held: a Time level's timer off, a TimeFruit level's clock paused.
    static void HoldClocks(ShootView* v);
};

#pragma once
// BaseShootView: the base of the shooting views, the component that runs a match's scene for the
// match mediator. The operations the mediator calls through it do nothing here; the
// target-practice view (ShootView) gives them their steps.
//
// The mediator registers itself (RegPlugin) when it is made and unregisters when it goes, so
// mMediator is the live match or none. Main thread only.

#include <functional>

#include "data/TableDefines.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "shooting/record/WeaponType.h"
#include "shooting/shooter/ShootStates.h"

class LifebarManager;
class Shoot;
class ShootMediator;
class Shooter;
class TargetObject;
namespace corvane {
class TargetController;
}

class BaseShootView : public km::Component {
public:
    // A wave start is due: the next wave change starts the round.
    bool readyForRoundStart = false;
    // The object that carries the shooter, set by the shoot root when it opens the HUD.
    km::Handle<km::GameObject> mTransShooter;
    // The shoot root; only the practice view's is set.
    km::Handle<Shoot> mShoot;
    const corvane::ChallengeDataDefine* proChallengData = nullptr;
    // The match mediator, and its end-of-shot callback handed to the follow camera.
    ShootMediator* mMediator = nullptr;
    std::function<void()> trackCameraEvent;
    // The mediator's round set-up once the targets and the field are in place.
    std::function<void()> sceneDone;
    // The level's fitted weapon.
    WeaponType weaponType = WeaponType::Riflt;
    km::Handle<Shooter> shooter;
    // The node the level's targets are spawned under.
    km::Handle<km::GameObject> transTarget;
    // Life bars and damage texts; only the practice view has one.
    km::Handle<LifebarManager> lifeBarManager;

    void RegPlugin(ShootMediator* mediator, std::function<void()> camTrackDone) {
        mMediator = mediator;
        trackCameraEvent = std::move(camTrackDone);
    }

    virtual void StartLoad(std::function<void()> finished, const corvane::ChallengeDataDefine* challengeCfg,
                           const corvane::FieldDataDefine* fieldCfg,
                           const corvane::FieldShapeDataDefine* fieldShapeCfg) {}
    virtual void loadUI(const corvane::ChallengeDataDefine* challengeCfg) {}
    virtual void LoadScene(const std::string& abSceneFileName, const corvane::FieldDataDefine* fieldCfg,
                           const corvane::FieldShapeDataDefine* fieldShapeCfg) {}
    virtual void RegisterUI() {}
    virtual void RoundStart() {}
    virtual void NewRoundStart() {}
    virtual void OnFillBulletsEnd() {}
    virtual void OnShooterAimStatusChanged(Aiming_Status status) {}
    virtual int GetMaxRound(int challengeID) { return 0; }
    virtual void OnPause(bool isPause) {}
    // The obstacle cue before the first shot; the base view goes straight on.
    virtual void ShowObstacleCue(const std::string& name, corvane::TargetController* targetCtrl,
                                 std::function<void()> doJob) {
        if (doJob) doJob();
    }
};

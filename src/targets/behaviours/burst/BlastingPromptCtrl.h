#pragma once
// BlastingPromptCtrl: the warning marker over a target about to blow. OnInit(target) follows the
// target's model object; 0.5 s of game time later, when goRoot is set, the marker shows and plays
// "BlastingPromptEnterAni" and then "BlastingPromptCycleAni" (when mAni is still there). While it
// follows, it stands 0.5 above the followed transform every frame. OnExplode stops following and
// destroys the marker's object.

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class TargetObject;

class BlastingPromptCtrl : public km::Component {
public:
    km::Handle<km::ClipPlayer> mAni;
    km::Handle<km::GameObject> blastTrans;
    bool isEnter = false;
    km::Handle<km::GameObject> goRoot;

    void OnInit(TargetObject* target);
    void OnExplode();
    void Update() override;
};

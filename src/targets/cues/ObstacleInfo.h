#pragma once
// ObstacleInfo: the cue panel of the shooting view that introduces a kind of obstacle target the
// first time the player meets it. The view forwards its ShowObstacleCue here.
//
// ShowObstacleCue(name, targetCtrl, doJob): nothing without a controller. Else the panel shows
// itself (its view keeps it hidden until then), the model loads
// ("Prefabs/Obstacle/Woman_Warrior" for a figure of type Woman whatever the name, else
// "Prefabs/Obstacle/<name>"; a missing one logs "LoadObstacleModel:name=<name>" and the cue goes on
// without it) hidden, the cue clip plays ("ObstacleCueAni" for ForbidAttack, "ObstacleCanAttackAni"
// for CanAttack, none otherwise) with UI_TURN_OUT, and after the clip's length (0 without one) the
// model shows at mTransPoint, turned as the view's target root, with UI_BUTTON.
//
// Close (btn): for a figure, the button stops taking hits and a heart (heart3D) appears at the
// model's first child with zero scale: "HeartAniShow" with SE_SCORE_SHOW, 0.5 s after it ends a
// 0.3 s flight to mTransPos growing to scale 1, then "HearAniMiss" with SE_RESULT_TROPHY, and once
// that ends the panel completes. Any other kind (or no model, heart or mTransPos) completes at once.
// Completing destroys the model and the panel, calls doJob once and cancels a pending placement.

#include <functional>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Button.h"
#include "targets/model/TargetController.h"

class ObstacleInfo : public km::Component {
public:
    km::Handle<km::ClipPlayer> animation;
    km::Handle<km::Button> btn;
    km::Handle<km::GameObject> go_Obstacle;
    std::function<void()> OnComplete;
    km::Handle<km::GameObject> mTransPos;
    km::TemplateRef heart3D;
    corvane::TargetController::TargetPromptType type = corvane::TargetController::TargetPromptType::None;
    corvane::TargetController::ObstacleType obstacleType = corvane::TargetController::ObstacleType::None;
    km::Handle<km::GameObject> mTransPoint;
    km::RoutineHandle cor;
    std::string name;
    km::Handle<corvane::TargetController> targetCtrl;
    std::function<void()> doJob;

    void Start() override;
    void ShowObstacleCue(const std::string& name, corvane::TargetController* targetCtrl,
                         std::function<void()> doJob);
    void OnCloseExhibition();

private:
    void LoadObstacleModel(const std::string& modelName);
    void PlaceModel();
    void OnExhibitionComplete();
    bool completed_ = false;
};

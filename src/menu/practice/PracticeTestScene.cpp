/*
 * Starts the framework for a developer scene, then waits until it reports ready before opening the
 * practice panel on the same object.
 */
#include "menu/practice/PracticeTestScene.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/async/CorvaneGame.h"
#include "menu/practice/CsGameView.h"
#include "tools/DevScene.h"

void PracticeTestScene::Awake() {
    DevScene::BringUpFramework();
    // The wait can finish after this component has gone, so the callback holds a handle and
    // resolves it again instead of capturing this.
    const km::Handle<PracticeTestScene> self = GetHandleAs<PracticeTestScene>();
    wait_ = corvane::Game::WaitCallUntil([] { return DevScene::FrameworkUp(); },
                                         [self] {
                                             PracticeTestScene* scene = self.Get();
                                             if (!scene) return;
                                             CsGameView* view =
                                                 scene->GetGameObject()->GetComponent<CsGameView>();
                                             // Without a view the callback logs one error and
                                             // ends, and nothing here tries again.
                                             if (!view) {
                                                 km::Log::Error("PracticeTestScene: no CsGameView");
                                                 return;
                                             }
                                             view->ShowMainPanel();
                                         },
                                         this);
}

void PracticeTestScene::OnDestroy() {
    // Runs whether or not the wait has already fired; it keeps a pending call from outliving the
    // scene object.
    corvane::Game::CancelCall(wait_);
}

KM_COMPONENT(PracticeTestScene, "PracticeTestScene");

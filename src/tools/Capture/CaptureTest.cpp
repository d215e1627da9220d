/*
 * Waits for the developer framework to come up, then carries the receiver object across scene
 * loads and activates it.
 */
#include "tools/Capture/CaptureTest.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "frame/async/CorvaneGame.h"
#include "tools/DevScene.h"

void CaptureTest::Awake() {
    DevScene::BringUpFramework();
    // The callback runs later, so it holds a handle and does nothing if the component has gone.
    const km::Handle<CaptureTest> self = GetHandleAs<CaptureTest>();
    wait_ = corvane::Game::WaitCallUntil(
        DevScene::FrameworkUp,
        [self] {
            CaptureTest* t = self.Get();
            km::GameObject* r = t ? t->receiver.Get() : nullptr;
            if (!r) return;
            km::SceneManager::KeepAcrossLoads(r);
            r->SetActive(true);
        },
        this);
}

KM_COMPONENT(CaptureTest, "CaptureTest", km::Field("receiver", &CaptureTest::receiver));

#include "tools/NetTest/NetTest.h"

#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/BGMusic.h"
#include "frame/startup/Global.h"
#include "services/net/GMS.h"
#include "services/net/QelSEvent.h"
#include "ui/UIManager.h"

void NetTest::Awake() {
    if (!km::GameObject::FindWithTag("Global")) {
        km::GameObject* global = km::GameObject::Create("Global");
        global->SetTag("Global");
        global->AddComponent<BGMusic>();
        global->AddComponent<UIManager>();
        global->AddComponent<Global>();
    }
    const km::Handle<NetTest> self = GetHandleAs<NetTest>();
    wait_ = corvane::Game::WaitCallUntil([] { return DataManager::Instance().csvData != nullptr; },
                                         [self] {
                                             if (NetTest* t = self.Get()) t->ready_ = true;
                                         },
                                         this);
}

void NetTest::Update() {
    if (!ready_ || frames_++ % kStepFrames != 0) return;
    GMS* gms = GMS::instance();
    if (!gms) return;
    switch (step_++) {
        case 0:
            gms->RequestGeo();
            break;
        case 1:
            gms->RequestDatetime();
            break;
        case 2:
            gms->LogEvent(1, "a b&c");
            break;
        case 3:
            gms->ReportAdImp();
            break;
        case 4:
            gms->ResendEvent();
            break;
        case 5:
            QelSEvent::LogLogin();
            break;
        default:
            break;
    }
}

KM_COMPONENT(NetTest, "NetTest");

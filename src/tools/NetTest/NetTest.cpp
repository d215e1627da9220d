/*
 * Drives a fixed series of network calls from a scene component, one step at a time. Awake makes
 * sure the start-up object exists and waits for the tables; the wait's callback sets ready_. From
 * then on Update counts frames and advances step_, and the last step hands a blocking request to
 * the worker.
 */
#include "tools/NetTest/NetTest.h"

#include <cstdio>
#include <memory>
#include <string>

#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/json/JsonRecord.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "frame/async/AsyncTask.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/BGMusic.h"
#include "frame/startup/Global.h"
#include "services/net/GMS.h"
#include "services/net/QelSEvent.h"
#include "services/net/network/HttpClient.h"
#include "services/net/network/HttpRequest.h"
#include "ui/UIManager.h"

namespace {

struct TextParam : Qel::Network::BaseRequestParam {
    std::string text;
    template <class V>
    void Fields(V& v) {
        v("text", text);
    }
    // Fields is not const, so this const method has to cast itself before writing the record.
    std::string generatePara() const override { return km::json::Write(const_cast<TextParam&>(*this)); }
};

// "1.2.3" as 10203.
int VersionNumber() {
    // Parts that sscanf cannot read stay 0, so "1.2" gives 10200. Minor and patch need to stay
    // below 100 to remain distinct: "1.0.100" and "1.1.0" both give 10100.
    int major = 0, minor = 0, patch = 0;
    std::sscanf(km::Application::Version().c_str(), "%d.%d.%d", &major, &minor, &patch);
    return major * 10000 + minor * 100 + patch;
}

// The user-centre request blocks, so it runs on the worker.
void SendFrameworkRequest() {
    auto param = std::make_shared<TextParam>();
    param->text = std::string(NetTest::kParamLength, 'k');
    const int version = VersionNumber();
    // The closure shares ownership of param, which keeps it alive until the worker is done, and
    // the version is read before the hand-over.
    AsyncTask::Instance().RunAsync([param, version] {
        Qel::Network::HttpRequest req(Qel::Network::HttpRequestNo::Common_Http_Request, version, "NetTest",
                                      "");
        req.appendPara(param);
        Qel::Network::HttpClient::getInstance().doRequest(req, nullptr);
    });
}

}  // namespace

void NetTest::Awake() {
    if (!km::GameObject::FindWithTag("Global")) {
        km::GameObject* global = km::GameObject::Create("Global");
        global->SetTag("Global");
        global->AddComponent<BGMusic>();
        global->AddComponent<UIManager>();
        global->AddComponent<Global>();
    }
    // The callback goes through a handle, so it does nothing if the component is gone by the time
    // the tables arrive.
    const km::Handle<NetTest> self = GetHandleAs<NetTest>();
    wait_ = corvane::Game::WaitCallUntil([] { return DataManager::Instance().csvData != nullptr; },
                                         [self] {
                                             if (NetTest* t = self.Get()) t->ready_ = true;
                                         },
                                         this);
}

void NetTest::Update() {
    // Frames are counted only once ready_ is set, because the test stops at the first condition.
    // Steps then fall on counts 0, 30, 60 and so on up to 180.
    if (!ready_ || frames_++ % kStepFrames != 0) return;
    GMS* gms = GMS::instance();
    // Without a GMS the step is not used up, but the frame was counted, so the same step is tried
    // again 30 frames later.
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
        case 6:
            SendFrameworkRequest();
            break;
        default:
            break;
    }
}

KM_COMPONENT(NetTest, "NetTest");

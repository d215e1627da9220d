/*
 * Turns file names that arrive over the socket into recording requests for the Rec scene. A name
 * passes from SocketEngine through receiver to closeShootView, which announces it at once or loads
 * the scene first and leaves the rest to recStart and recRealStart. videoFileName is read only at
 * the announcement, so a name that comes in during the load replaces the earlier one.
 */
#include "tools/Capture/GameVideoReceiver.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/DelayedCalls.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "frame/core/Core.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResLoaderMgr.h"

void GameVideoReceiver::Start() {
    socket = std::make_shared<SocketEngine>();
    const km::Handle<GameVideoReceiver> self = GetHandleAs<GameVideoReceiver>();
    socket->Socket_OnReceive = [self](const std::string& name) {
        if (GameVideoReceiver* r = self.Get()) r->receiver(name);
    };
    socket->OnLogin(IPEndPoint{host, port});
}

void GameVideoReceiver::OnDestroy() {
    // Cleared before the reset, because another shared owner could keep the engine alive a little
    // longer.
    if (socket) socket->Socket_OnReceive = nullptr;
    socket.reset();
}

void GameVideoReceiver::receiver(const std::string& fileName) {
    videoFileName = fileName;
    closeShootView();
}

void GameVideoReceiver::closeShootView() {
    if (const km::Scene* s = km::SceneManager::GetActiveScene(); s && s->GetName() == kRecScene) {
        recRealStart();
        return;
    }
    OrvexFacade::Instance().SendNotification("free");
    km::Tweens::KillAll();
    Qel::Loader::ResLoaderMgr* loader = QelCore::Core::ResLoader;
    if (!loader) return;
    const km::Handle<GameVideoReceiver> self = GetHandleAs<GameVideoReceiver>();
    loader->LoadSceneAsync(kRecScene, Qel::Loader::ResCacheMode::Template, nullptr,
                           [self](const std::string& name) {
                               if (GameVideoReceiver* r = self.Get()) r->recStart(name);
                           });
}

void GameVideoReceiver::recStart(const std::string&) {
    // The call goes by name, so this string must match the Op registered at the end of the file.
    km::DelayedCalls::Invoke(*this, "recRealStart", 0.1);
}

void GameVideoReceiver::recRealStart() {
    // Before a first name has been received, the notification goes out without a body.
    if (videoFileName)
        OrvexFacade::Instance().SendNotification("recs", *videoFileName);
    else
        OrvexFacade::Instance().SendNotification("recs");
}

void GameVideoReceiver::OnGameVideoFinished(const std::string&) {
    if (socket) socket->OnSend("Game Video Finished");
}

KM_COMPONENT(GameVideoReceiver, "GameVideoReceiver", km::Field("host", &GameVideoReceiver::host),
             km::Field("port", &GameVideoReceiver::port),
             km::Op("recRealStart", &GameVideoReceiver::recRealStart));

#include "battle/root/Shoot.h"

#include <string>

#include "battle/root/LevelHelper.h"
#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "frame/core/Core.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"

using QelCore::Core;

namespace {

// The HUD's canvas renders with the shoot root's UI camera, one unit in front of it.
void FitCanvas(km::GameObject* hud, km::Camera* uiCamera) {
    km::Canvas* canvas = hud->GetComponentInChildren<km::Canvas>(true);
    if (!canvas) return;
    canvas->worldCamera = uiCamera ? uiCamera->GetHandleAs<km::Camera>() : km::Handle<km::Camera>();
    canvas->planeDistance = 1.0f;
}

}  // namespace

void Shoot::Init(GameType gameType) {
    if (!Core::ResLoader) return;
    if (gameType != GameType::TargetPractice) {
        km::GameObject* hud = UnPackTemplates::Instantiate(std::string(ResourcePaths::PracticeShootRoot));
        if (hud) FitCanvas(hud, uiCamera.Get());
        OrvexFacade::Instance().SendNotification(Notify::kShootReady);
        return;
    }
    Qel::Data::PlayerProxy* proxy =
        Core::DCore ? Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    const int32_t cell = proxy ? proxy->param().cellIndex : 0;
    const std::string_view path =
        cell <= 0 ? ResourcePaths::ShootRootPanelCompared : ResourcePaths::DungonShootRootPanel;
    km::GameObject* hud = UnPackTemplates::Instantiate(std::string(path));
    if (hud) {
        FitCanvas(hud, uiCamera.Get());
        if (ShootView* view = hud->GetComponentInChildren<ShootView>(true))
            view->mTransShooter = mTranShooter;
    }
    OrvexFacade::Instance().SendNotification(Notify::kShootReady);
    LevelHelper::shootRootPanelCompared() = hud ? hud->GetHandle() : km::Handle<km::GameObject>();
}

KM_COMPONENT(Shoot, "Shoot", km::Field("mTranShooter", &Shoot::mTranShooter),
             km::Field("guidePanel", &Shoot::guidePanel), km::Field("uiCamera", &Shoot::uiCamera),
             km::Field("cameraAni", &Shoot::cameraAni), km::Field("aniSpeed", &Shoot::aniSpeed),
             km::Field("isPlayCameraAni", &Shoot::isPlayCameraAni));

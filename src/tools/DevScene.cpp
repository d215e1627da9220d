/*
 * Builds the one tagged object that carries the framework's components and reports readiness from
 * the core phase and the table data. BringUpFramework checks neither of these, so callers have to
 * ask FrameworkUp separately.
 */
#include "tools/DevScene.h"

#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "frame/core/Core.h"
#include "frame/sound/BGMusic.h"
#include "frame/startup/Global.h"
#include "ui/UIManager.h"

namespace DevScene {

void BringUpFramework() {
    if (km::GameObject::FindWithTag("Global")) return;
    km::GameObject* global = km::GameObject::Create("Global");
    // The tag is set before the components go on, so a lookup made while they are added already
    // finds this object.
    global->SetTag("Global");
    global->AddComponent<BGMusic>();
    global->AddComponent<UIManager>();
    global->AddComponent<Global>();
}

bool FrameworkUp() {
    return QelCore::Core::phase == QelCore::Core::Init_Phase::phase_finish &&
           DataManager::Instance().csvData != nullptr;
}

}  // namespace DevScene

void DevSceneRoot::Awake() {
    DevScene::BringUpFramework();
}

KM_COMPONENT(DevSceneRoot, "DevScene");

/*
 * Runs small experiments with scenes, levels, archives and copied objects, each in its own
 * component. Both operations of TempSwitchLevel pass through SwitchTo, which drops the old battle
 * references, reads the current parameters, stores the new ones and then loads the field.
 * UnzipTest and PluginTest do their work once, in Start.
 */
#include "tools/SmallTools/SceneTools.h"

#include "battle/StaticObjectManager.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/store/DeviceInfo.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/platform/SettingsFile.h"
#include "engine/render/ShadowDrawTarget.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/archive/UnZipClass.h"
#include "frame/core/Core.h"
#include "frame/input/DragProcessor.h"

void JumpTest::OnEnable() {
    gui_ = km::Gui::AddDrawer([this] { OnGUI(); });
}

// The drawer captures `this`, so it must not outlast the component; the id kept in gui_ is what
// allows its removal.
void JumpTest::OnDisable() {
    km::Gui::RemoveDrawer(gui_);
}

void JumpTest::OnGUI() {
    if (km::Gui::Button({0, 0, 100, 100}, "next")) {
        cur = "Empty";
        km::SceneManager::LoadSceneAsync(cur);
    }
    if (km::Gui::Button({100, 0, 100, 100}, "pre")) {
        cur = "Basic";
        km::SceneManager::LoadSceneAsync(cur);
    }
}

void TempSwitchLevel::NextLevel() {
    SwitchTo(1);
}

void TempSwitchLevel::LastLevel() {
    SwitchTo(-1);
}

void TempSwitchLevel::BeforeSwitchLevel() {
    StaticObjectManager::goField() = {};
    StaticObjectManager::goArm1() = {};
    StaticObjectManager::goWeapon1() = {};
    StaticObjectManager::goCrossHair1() = {};
    StaticObjectManager::goBlankWeapon1() = {};
    Qel::Util::DragProcessor::ClearAll();
}

// The clearing comes before the proxy check, so the handles and drag state are reset even when the
// switch then stops with the error.
void TempSwitchLevel::SwitchTo(int delta) {
    BeforeSwitchLevel();
    auto* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    if (!proxy) {
        km::Log::Error("TempSwitchLevel: no level-progress record; the framework is not up");
        return;
    }
    // This is a copy, so the field and hand read from it are unaffected when create stores new
    // parameters.
    const Qel::Data::PlayerParameter param = proxy->param();
    // From field 3, NextLevel gives 4 and LastLevel gives 2. The same number goes to create and
    // LoadBattleField, which keeps the stored parameters and the loaded field in step.
    const int32_t field = param.choosenFieldID + delta;
    proxy->create(1, 100, 100, 100, field, param.hand, GameMode::Play, GameType::TargetPractice, 0);
    StaticObjectManager::LoadBattleField(field, GameType::TargetPractice, false);
}

void UnzipTest::Start() {
    const std::string folder = km::SettingsFile::Get(kFolderKey);
    if (folder.empty()) {
        km::Log::Errorf("UnzipTest: no target folder ({} in {}); nothing unzipped", kFolderKey,
                        km::SettingsFile::kFileName);
        return;
    }
    UnZipClass::UnZip(DeviceInfo::PersisitFullPath("ReadWritePath.zip"), folder, "StreamingAssets");
}

void PluginTest::Start() {
    km::GameObject* copy = km::Instantiate(kTemplate);
    if (!copy) return;
    // If the copy holds no ShadowDrawTarget, it stays in the scene and cue is not used.
    if (auto* drawTarget = copy->GetComponentInChildren<km::ShadowDrawTarget>(true)) drawTarget->target = cue;
}

// Passes the component and not its GameObject, so the object itself stays.
void TestDrawGizmos::Awake() {
    km::GameObject::Destroy(this);
}

KM_COMPONENT(JumpTest, "JumpTest");
KM_COMPONENT(TempSwitchLevel, "TempSwitchLevel", km::Op("NextLevel", &TempSwitchLevel::NextLevel),
             km::Op("LastLevel", &TempSwitchLevel::LastLevel));
KM_COMPONENT(UnzipTest, "UnzipTest");
KM_COMPONENT(PluginTest, "PluginTest", km::Field("cue", &PluginTest::cue));
KM_COMPONENT(Md5Test, "Md5Test");
KM_COMPONENT(Find_Missing_Shader, "Find_Missing_Shader",
             km::Field("Shader_Names", &Find_Missing_Shader::Shader_Names),
             km::Field("Miss_Mats", &Find_Missing_Shader::Miss_Mats));
KM_COMPONENT(TestDrawGizmos, "TestDrawGizmos");

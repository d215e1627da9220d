#pragma once
// Small test components of the scene "SmallToolsTest" that switch scenes and levels, unzip, or
// do nothing:
// - JumpTest: GUI buttons "next" (0, 0, 100, 100) loads the scene "Empty", "pre" (100, 0, 100,
//   100) the scene "Basic", each replacing the current scene step by step; `cur` names it.
// - TempSwitchLevel: NextLevel / LastLevel forget the battle objects StaticObjectManager keeps
//   across scenes (without destroying them) and clear the drag detector, then store battle
//   parameters for the next / previous field (arm 1, bow 100, crosshair 100, arrow 100, the same
//   hand, Play, TargetPractice, cell 0) and load that battle (not a replay).
// - UnzipTest: when it starts, unzips "ReadWritePath.zip" of the persistent root into the folder
//   `tools.unzipFolder` of the settings file, dropping the leading "StreamingAssets" folder of
//   the entries (UnZipClass refuses entries that would leave the folder). Without the setting one
//   error line and nothing else.
// - PluginTest: when it starts, copies "Unpack/HardShadowProjector" and sets its shadow draw
//   target to `cue`.
// - Md5Test, Find_Missing_Shader: nothing when they start. TestDrawGizmos: removes itself when
//   it is made.

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class GameObject;
}

class JumpTest : public km::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnGUI();

    std::string cur;

private:
    int gui_ = 0;
};

class TempSwitchLevel : public km::Component {
public:
    void NextLevel();
    void LastLevel();

private:
    void BeforeSwitchLevel();
    void SwitchTo(int delta);
};

class UnzipTest : public km::Component {
public:
    static constexpr const char* kFolderKey = "tools.unzipFolder";
    void Start() override;
};

class PluginTest : public km::Component {
public:
    static constexpr const char* kTemplate = "Unpack/HardShadowProjector";
    void Start() override;

    km::Handle<km::GameObject> cue;
};

class Md5Test : public km::Component {
public:
    void Start() override {}
    void generateAbMd5(const std::string& ProjectPath) {}
};

class Find_Missing_Shader : public km::Component {
public:
    void Start() override {}

    std::vector<std::string> Shader_Names;
    std::vector<km::Handle<km::Renderer>> Miss_Mats;
};

class TestDrawGizmos : public km::Component {
public:
    void Awake() override;
};

#pragma once
// CameraMoveController: the level designers' editor, on the camera of an editing scene. Keys move
// and turn the camera; a panel (Escape shows and hides it) takes a field of view, a shadow
// height, a round, a first target id and a formation id, and its buttons write the camera pose
// into the level's row, the placed targets into the target, target-group and round tables
// (through the registered LevelEditorWriter), or load a formation's targets into the scene.
//
// When it starts it removes itself, so wherever it is placed the editor is off; the steps below
// are public so that a developer build (and the tests) can drive an instance that has not started.
// What the game uses of it is GetAspectFromFov.
//
// Every frame (Update): Escape released flips the panel (turning on brings the round up to date:
// the highest round, by the level's round text, of the active target children of the group, when
// above mRound). Then exactly one movement, by priority W, S, A, D (moveSpeed a second along the
// camera's own axes), Up / Down arrow (pitch -/+ rotateSpeed a second), Left / Right arrow (yaw
// -/+); after one the roll is 0 and a ray from 100 above the camera straight down (at most 1000)
// against the layer "Ground" sets the camera's height to the hit, drawing a red debug line.
//
// Saves (PressBtn_SaveCameraData, PressBtn_SaveTargetData) and the formation import
// (PressBtn_LoadPhysicPlayData) set the status line mSaveResult. Number fields are checked before
// anything is written: an unreadable mFov, mTargetId, mRound or physicPlayShapStr sets the status
// "<field>不是整数" and nothing is saved or imported (an unreadable shadow height is 0). A missing
// Level or PhysicPlayShape row logs one line and stops that step; with no writer registered a
// save logs one line and writes nothing. Target depths are saved divided by fovAspect; objects
// whose name holds "@" or "Missing" (distance signs, broken objects) are never saved.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "data/TableDefines.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class Shooter;
class TargetData;
class TargetManager;

class CameraMoveController : public km::Component {
public:
    float moveSpeed = 20.0f;
    float rotateSpeed = 20.0f;
    float personHeight = 10.0f;
    float rotateX = 0.0f;
    float rotateY = 0.0f;
    km::Handle<km::GameObject> mTargetGroup;
    km::Handle<Shooter> mShooter;
    glm::vec3 offsetVec{0.0f};
    int32_t mLevelID = 0;
    std::string mTargetId;
    std::string mFov = "50";
    std::string mShadowHeigh = "影子高度";
    bool mShowGui = false;
    float fovAspect = 1.0f;
    int32_t saveTargetIndex = 0;
    int32_t lastTargetGroupID = 0;
    std::string mSaveResult;
    std::string mRound = "0";
    std::string physicPlayShapStr;
    std::vector<corvane::TargetDataDefine> mTempPhysicPlayTargets;
    TargetManager* mTargetMgr = nullptr;

    // 9.326154 / (20 * tan(destFov / 2)), the field of view in degrees (the tangent taken in
    // radians); 1 for a field of view of 0. 1 at 50 degrees, so a level made for 50 keeps its
    // depths.
    static float GetAspectFromFov(float destFov);
    // The lines of a text file up to the first empty line or the end; empty when it cannot be read.
    static std::vector<std::string> ReadReplaceData(const std::string& pathName);
    // A name holding "@" (a distance sign) or "Missing" (a broken object).
    static bool IsDistancesign(std::string_view name);

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnGUI();

    void PressBtn_RefreshTarget();
    void PressBtn_SaveCameraData();
    void PressBtn_SaveTargetData();
    void PressBtn_NewRoundStart();
    void PressBtn_LoadPhysicPlayData();
    void PressBtn_OpenRigibody();
    void UpdateRound();

private:
    km::Transform* Group() const;
    corvane::LevelDefine* LevelRow() const;
    bool ReadInt(const std::string& text, const char* field, int32_t& out);
    void UpdateTarget(TargetData& td, std::vector<corvane::TargetDataDefine>& rows);
    void NewTarget(TargetData& td, int32_t id, std::vector<corvane::TargetDataDefine>& rows);
    void AddGroupEntry(int32_t id, std::vector<corvane::TargetGroupDefine>& groups);
    void CopyFormationDetails(std::vector<corvane::TargetDataDefine>& rows) const;

    int gui_ = 0;
};

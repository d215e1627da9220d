/*
 * Drives an in-scene editor: keys move the camera over the ground, and a panel turns the camera
 * pose and the placed targets into table rows. OnEnable hooks OnGUI into the gui, and Update
 * decides whether the panel shows. The button handlers read the panel's text fields, mostly
 * through ReadInt, and pass rows to the registered LevelEditorWriter. An import spawns a
 * formation's targets with id 0 and remembers its rows in mTempPhysicPlayTargets; the next target
 * save can then give those targets ids and copies the remembered columns into the rows it writes.
 */
#include "tools/CameraMoveController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>

#include <fmt/format.h>

#include "battle/match/RoundTarget.h"
#include "battle/root/Shoot.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugLines.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "modes/physicplay/PhysicPlayEvents.h"
#include "shooting/shooter/Shooter.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"
#include "targets/model/TargetOpenRigiBody.h"
#include "tools/LevelEditor/LevelEditorWriter.h"

namespace {

constexpr const char* kSaving = "保存中......";
constexpr const char* kTargetsFolder = "Prefabs/Targets/";
constexpr const char* kNoTemplate = "这个靶子没有放到Resource/Prefabs/Targets中";

// The pointer is null when DataManager holds no csv data, so callers test it before use.
corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

// The object's name cut before "(Clone)".
std::string BaseName(const km::GameObject& go) {
    const std::string& name = go.GetName();
    // Tree(Clone) becomes Tree, which can then be looked up under kTargetsFolder.
    const size_t at = name.find("(Clone)");
    return at == std::string::npos ? name : name.substr(0, at);
}

// Returns true when the caller has to stop. The save handlers test it last in their guards, so a
// missing group or level row ends them before this logs.
bool NoWriter() {
    if (LevelEditorWriter::Registered()) return false;
    km::Log::Error("CameraMoveController: no table writer is registered, nothing saved");
    return true;
}

}  // namespace

// The numerator is 20 * tan(25 degrees), and 0.017453292 turns degrees into radians. A wider view
// gives a smaller result: 90 degrees gives 9.326154 / 20, about 0.466.
float CameraMoveController::GetAspectFromFov(float destFov) {
    // The tangent of 0 would make the divisor 0.
    if (destFov == 0.0f) return 1.0f;
    return 9.326154f / (20.0f * std::tan(destFov * 0.5f * 0.017453292f));
}

std::vector<std::string> CameraMoveController::ReadReplaceData(const std::string& pathName) {
    std::vector<std::string> lines;
    std::ifstream in(pathName);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return of a Windows line ending in place. Dropping it first
        // also lets a line that holds nothing else count as empty and end the read.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        lines.push_back(line);
    }
    return lines;
}

bool CameraMoveController::IsDistancesign(std::string_view name) {
    return name.find('@') != std::string_view::npos || name.find("Missing") != std::string_view::npos;
}

void CameraMoveController::Start() {
    km::GameObject::Destroy(this);
}

void CameraMoveController::OnEnable() {
    // The drawer captures this, so OnDisable has to remove it by the id kept in gui_.
    gui_ = km::Gui::AddDrawer([this] { OnGUI(); });
}

void CameraMoveController::OnDisable() {
    km::Gui::RemoveDrawer(gui_);
    gui_ = 0;
}

km::Transform* CameraMoveController::Group() const {
    km::GameObject* g = mTargetGroup.Get();
    return g ? &g->GetTransform() : nullptr;
}

// Missing tables and a missing row end the same way, with one log line and null.
corvane::LevelDefine* CameraMoveController::LevelRow() const {
    corvane::TableData* t = Tables();
    corvane::LevelDefine* row = t ? t->GetLevelByID(mLevelID) : nullptr;
    if (!row) km::Log::Errorf("CameraMoveController: no Level row {}", mLevelID);
    return row;
}

// Accepts one whole decimal integer with spaces or tabs around it: " +12 " gives 12, while "12a",
// an empty text and a value beyond int32_t fail. After a failure out may already hold the leading
// number, so callers use it only when this returns true.
bool CameraMoveController::ReadInt(const std::string& text, const char* field, int32_t& out) {
    size_t b = text.find_first_not_of(" \t");
    size_t e = text.find_last_not_of(" \t");
    const char* first = b == std::string::npos ? text.data() : text.data() + b;
    const char* last = b == std::string::npos ? text.data() : text.data() + e + 1;
    // from_chars does not take a plus sign, so one is skipped by hand.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    if (first == last || ec != std::errc() || ptr != last) {
        mSaveResult = fmt::format("{}不是整数", field);
        return false;
    }
    return true;
}

void CameraMoveController::Update() {
    using km::Input;
    // Handled before the movement keys, because the chain below returns when none of them is held.
    if (Input::GetKeyUp(km::KeyCode::Escape)) {
        mShowGui = !mShowGui;
        if (mShowGui) UpdateRound();
    }
    const float dt = static_cast<float>(km::Time::DeltaTime());
    glm::vec3 move(0.0f);
    float pitch = 0.0f, yaw = 0.0f;
    // At the default speed of 20 and a frame of 0.05 s the step is 1 unit.
    if (Input::GetKey('w'))
        move.z = moveSpeed * dt;
    else if (Input::GetKey('s'))
        move.z = -moveSpeed * dt;
    else if (Input::GetKey('a'))
        move.x = -moveSpeed * dt;
    else if (Input::GetKey('d'))
        move.x = moveSpeed * dt;
    else if (Input::GetKey(km::KeyCode::UpArrow))
        pitch = -rotateSpeed * dt;
    else if (Input::GetKey(km::KeyCode::DownArrow))
        pitch = rotateSpeed * dt;
    else if (Input::GetKey(km::KeyCode::LeftArrow))
        yaw = -rotateSpeed * dt;
    else if (Input::GetKey(km::KeyCode::RightArrow))
        yaw = rotateSpeed * dt;
    else
        return;
    km::Transform& t = GetTransform();
    // The step is turned by the camera's rotation, so forward follows the view. Height gained or
    // lost this way is overwritten when the ray below hits.
    t.Translate(t.GetRotation() * move);
    const glm::vec3 old = km::math::EulerAngles(t.GetLocalRotation());
    t.SetLocalRotation(km::math::Euler(pitch + old.x, yaw + old.y, 0.0f));
    km::PhysicsHit hit;
    // Starting above the camera finds ground that is higher than it, such as a slope just entered.
    // With no hit the height stays as the move left it.
    const glm::vec3 from = t.GetPosition() + glm::vec3(0.0f, 100.0f, 0.0f);
    if (km::Physics::Raycast(from, {0.0f, -1.0f, 0.0f}, hit, 1000.0f, km::Layers::GetMask({"Ground"}))) {
        km::DebugLines::Draw(t.GetPosition(), hit.point, km::DebugLines::kRed);
        glm::vec3 p = t.GetPosition();
        p.y = hit.point.y;
        t.SetPosition(p);
    }
}

void CameraMoveController::UpdateRound() {
    km::Transform* group = Group();
    corvane::LevelDefine* level = group ? LevelRow() : nullptr;
    if (!level) return;
    int32_t round = 0;
    if (!mRound.empty() && !ReadInt(mRound, "mRound", round)) return;
    const RoundTarget::RoundDict dict = RoundTarget::GetRoundTargetDict(level->roundTargetIds);
    for (int i = 0; i < group->GetChildCount(); ++i) {
        km::GameObject* child = group->GetChild(i)->GetGameObject();
        // Children hidden by PressBtn_NewRoundStart do not count towards the current round.
        if (!child->IsActiveSelf()) continue;
        TargetData* td = child->GetComponent<TargetData>();
        if (!td) continue;
        const int32_t r = RoundTarget::GetRoundByTargetID(td->targetDataID, dict);
        // The round can only go up here: with "1" typed and active targets in rounds 0, 3 and 2
        // the field ends as "3". With no higher round the text stays untouched.
        if (r > round) {
            round = r;
            mRound = std::to_string(r);
        }
    }
}

// Each field is drawn and stored before the button that uses it, so a press works with the text of
// the same pass. The status label comes last and so shows what that press reported.
void CameraMoveController::OnGUI() {
    if (!mShowGui) return;
    using km::Gui;
    Gui::SetFontSize(30);
    const km::Transform& t = GetTransform();
    const glm::vec3 p = t.GetPosition();
    const glm::vec3 e = km::math::EulerAngles(t.GetLocalRotation());
    // On a 1920 by 1080 screen the group starts at 660, 240, which centres the 600 by 600 box.
    Gui::BeginGroup({km::Screen::Width() / 2.0f - 300, km::Screen::Height() / 2.0f - 300, 800, 600});
    Gui::Box({0, 0, 600, 600},
             fmt::format("相机坐标 X:{:.2f} Y:{:.2f} Z:{:.2f}\n相机角度 X:{:.2f} Y:{:.2f} Z:{:.2f}", p.x, p.y,
                         p.z, e.x, e.y, e.z));
    if (Gui::Button({130, 100, 200, 50}, "刷新靶子")) PressBtn_RefreshTarget();
    Gui::Label({50, 170, 160, 50}, "相机FOV");
    mFov = Gui::TextField({180, 170, 50, 50}, mFov);
    Gui::Label({250, 170, 120, 50}, "阴影高度");
    mShadowHeigh = Gui::TextField({380, 170, 120, 50}, mShadowHeigh);
    if (Gui::Button({130, 240, 200, 50}, "保存相机数据")) PressBtn_SaveCameraData();
    Gui::Label({50, 300, 150, 50}, "波次");
    mRound = Gui::TextField({180, 300, 50, 50}, mRound);
    Gui::Label({250, 300, 150, 50}, "靶子ID");
    mTargetId = Gui::TextField({380, 300, 120, 50}, mTargetId);
    if (Gui::Button({130, 360, 200, 50}, "保存靶子数据")) PressBtn_SaveTargetData();
    if (Gui::Button({350, 360, 200, 50}, "新波次")) PressBtn_NewRoundStart();
    Gui::Label({50, 420, 150, 50}, "阵型ID");
    physicPlayShapStr = Gui::TextField({180, 420, 150, 50}, physicPlayShapStr);
    if (Gui::Button({350, 420, 200, 50}, "导入模板")) PressBtn_LoadPhysicPlayData();
    Gui::Label({200, 500, 400, 50}, mSaveResult);
    Gui::EndGroup();
}

void CameraMoveController::PressBtn_RefreshTarget() {
    km::Transform* group = Group();
    if (!group) return;
    const km::Transform& t = GetTransform();
    // offsetVec is added as it stands, not turned by the camera's rotation. Targets are saved by
    // their local pose, so moving the group does not change what PressBtn_SaveTargetData writes.
    group->SetPosition(t.GetPosition() + offsetVec);
    group->SetLocalRotation(t.GetLocalRotation());
}

void CameraMoveController::PressBtn_SaveCameraData() {
    mSaveResult = kSaving;
    int32_t fov = 0;
    if (!ReadInt(mFov, "mFov", fov)) return;
    corvane::LevelDefine* level = LevelRow();
    // The checks that can refuse the save come before the first write to the row, so a refused
    // save leaves the level data as it was.
    if (!level || NoWriter()) return;
    const km::Transform& t = GetTransform();
    const glm::vec3 p = t.GetPosition();
    const glm::vec3 e = km::math::EulerAngles(t.GetLocalRotation());
    level->posX = p.x;
    level->posY = p.y;
    level->posZ = p.z;
    level->rotX = e.x;
    level->rotY = e.y;
    level->rotZ = e.z;
    level->fov = fov;
    float shadow = 0.0f;
    const char* s = mShadowHeigh.c_str();
    auto [ptr, ec] = std::from_chars(s, s + mShadowHeigh.size(), shadow);
    // from_chars stores the 1.5 of "1.5x" before it stops, so a partly read text has to be set
    // back to 0. Blanks are not trimmed here, unlike in ReadInt.
    if (mShadowHeigh.empty() || ec != std::errc() || ptr != s + mShadowHeigh.size()) shadow = 0.0f;
    level->shadowPlane = shadow;
    LevelEditorWriter::Registered()->ModifyLevelData(*level);
    mSaveResult = "保存相机数据OK";
}

// Overwrites only the pose in the row the table returned, then adds a copy to rows, so the other
// columns keep their values. Without a matching prefab or row nothing is added.
void CameraMoveController::UpdateTarget(TargetData& td, std::vector<corvane::TargetDataDefine>& rows) {
    km::GameObject* go = td.GetGameObject();
    const std::string name = BaseName(*go);
    if (!km::Resources::Exists(kTargetsFolder + name)) {
        km::Log::Error(kNoTemplate);
        return;
    }
    corvane::TableData* tables = Tables();
    corvane::TargetDataDefine* row = tables ? tables->GetTargetDataByID(td.targetDataID) : nullptr;
    if (!row) {
        km::Log::Errorf("targetData表中不存在这个靶子，无法修改 id：{}", td.targetDataID);
        return;
    }
    const km::Transform& t = go->GetTransform();
    const glm::vec3 lp = t.GetLocalPosition();
    const glm::vec3 le = km::math::EulerAngles(t.GetLocalRotation());
    // A local z of 30 with a fovAspect of 1.5 is saved as 20; fovAspect must not be 0.
    row->TargetPos = {lp.x, lp.y, lp.z / fovAspect};
    row->TargetRot = {le.x, le.y, le.z};
    rows.push_back(*row);
}

// The caller passes the first id plus saveTargetIndex, and the index grows only on success, so a
// refused target leaves no gap: from 20001, with the second of three refused, the ids are 20001
// and 20002. Storing the id in the component lets AddGroupEntry link the target and sends the next
// save through UpdateTarget.
void CameraMoveController::NewTarget(TargetData& td, int32_t id,
                                     std::vector<corvane::TargetDataDefine>& rows) {
    km::GameObject* go = td.GetGameObject();
    const std::string name = BaseName(*go);
    if (!km::Resources::Exists(kTargetsFolder + name)) {
        km::Log::Error(kNoTemplate);
        return;
    }
    const km::Transform& t = go->GetTransform();
    const glm::vec3 lp = t.GetLocalPosition();
    const glm::vec3 le = km::math::EulerAngles(t.GetLocalRotation());
    corvane::TargetDataDefine row;
    row.ID = id;
    row.ResourceName = name;
    row.Life = 1;
    row.TargetPos = {lp.x, lp.y, lp.z / fovAspect};
    row.TargetRot = {le.x, le.y, le.z};
    row.CtrlAniSpeed = 1.0f;
    saveTargetIndex += 1;
    td.targetDataID = id;
    rows.push_back(std::move(row));
}

// Links a target to the level once. The pair of level and target id is looked up among the entries
// of this save and then in the table, so saving again adds no duplicate.
void CameraMoveController::AddGroupEntry(int32_t id, std::vector<corvane::TargetGroupDefine>& groups) {
    // The id is still 0 when NewTarget refused the object or no first id was typed.
    if (id == 0) {
        km::Log::Error("这个靶子没targetDataID");
        return;
    }
    for (const corvane::TargetGroupDefine& g : groups)
        if (g.GroupID == mLevelID && g.TargetID == id) return;
    corvane::TableData* tables = Tables();
    if (tables)
        for (const corvane::TargetGroupDefine& g : tables->TargetGroup)
            if (g.GroupID == mLevelID && g.TargetID == id) return;
    // A level's entry ids start from its own multiple of 10000, so level 12 counts from 120000. If
    // the highest id in the table there is 120007, the first entry gets 120008 and the next
    // 120009, because lastTargetGroupID remembers what was handed out whether or not the table
    // holds it.
    const int32_t base = mLevelID * 10000;
    if (lastTargetGroupID == 0) lastTargetGroupID = base;
    int32_t candidate = lastTargetGroupID + 1;
    if (tables)
        for (const corvane::TargetGroupDefine& g : tables->TargetGroup)
            if (g.ID >= base && g.ID < base + 10000 && g.ID + 1 > candidate) candidate = g.ID + 1;
    lastTargetGroupID = candidate;
    corvane::TargetGroupDefine entry;
    entry.ID = candidate;
    entry.GroupID = mLevelID;
    entry.TargetID = id;
    groups.push_back(entry);
}

// Matches by prefab name and takes the first formation row that fits, so rows sharing a prefab get
// the same details. ID and pose stay as the save set them.
void CameraMoveController::CopyFormationDetails(std::vector<corvane::TargetDataDefine>& rows) const {
    for (corvane::TargetDataDefine& row : rows) {
        for (const corvane::TargetDataDefine& f : mTempPhysicPlayTargets) {
            if (f.ResourceName != row.ResourceName) continue;
            row.Life = f.Life;
            row.CtrlAniFileName = f.CtrlAniFileName;
            row.Attrib = f.Attrib;
            row.CtrlAniStartDelay = f.CtrlAniStartDelay;
            row.Child = f.Child;
            row.cNode = f.cNode;
            row.Material = f.Material;
            row.Hit = f.Hit;
            row.Death = f.Death;
            row.CtrlAniSpeed = f.CtrlAniSpeed;
            row.DieRule = f.DieRule;
            row.ReID = f.ReID;
            break;
        }
    }
}

void CameraMoveController::PressBtn_SaveTargetData() {
    mSaveResult = kSaving;
    // The optional keeps an empty field apart from a number: without a first id only targets that
    // already have one get rows, and without a round the round writers are skipped.
    std::optional<int32_t> firstId;
    if (!mTargetId.empty()) {
        int32_t v = 0;
        if (!ReadInt(mTargetId, "mTargetId", v)) return;
        if (v < 10001) {
            mSaveResult = "靶子id不能《= 10000";
            return;
        }
        firstId = v;
    }
    std::optional<int32_t> round;
    if (!mRound.empty()) {
        int32_t v = 0;
        if (!ReadInt(mRound, "mRound", v)) return;
        if (v < 0) {
            mSaveResult = "波次不能小于0";
            return;
        }
        round = v;
    }
    km::Transform* group = Group();
    if (!group || NoWriter()) return;
    // New ids count from mTargetId again in each save.
    saveTargetIndex = 0;
    std::vector<corvane::TargetDataDefine> rows;
    std::vector<corvane::TargetGroupDefine> groups;
    std::vector<std::string> rigiTexts;
    std::vector<TargetData*> all;
    group->GetGameObject()->GetComponentsInChildren(all);
    for (TargetData* td : all) {
        km::GameObject* go = td->GetGameObject();
        // The parent test keeps only direct children of the group, so a TargetData nested inside
        // another target gets no row of its own.
        if (go->GetTransform().GetParent() != group || IsDistancesign(BaseName(*go))) continue;
        if (td->targetDataID > 0)
            UpdateTarget(*td, rows);
        else if (firstId)
            NewTarget(*td, *firstId + saveTargetIndex, rows);
        else
            km::Log::Error("要写一个靶子的id段");
        // Has to follow NewTarget, which sets the targetDataID read here.
        AddGroupEntry(td->targetDataID, groups);
        rigiTexts.push_back(TargetOpenRigiBody::GetTargetRigiBodyStr(td->targetDataID, td->openRigiBody));
    }
    LevelEditorWriter* writer = LevelEditorWriter::Registered();
    if (round) {
        // Both maps are keyed by targetDataID, so they are filled after the loop above has given
        // new targets their ids. Objects with the same id share one entry, and the later one wins.
        LevelEditorWriter::RigiBodyMap open, moving;
        std::vector<TargetData*> every;
        group->GetGameObject()->GetComponentsInChildren(every, true);
        for (TargetData* td : every) {
            if (!td->openRigiBody.empty()) open[td->targetDataID] = td->openRigiBody;
            if (!td->moveRigiBody.empty()) moving[td->targetDataID] = td->moveRigiBody;
        }
        // Level 12 and round 3 give 120 + 3 + 100000 = 100123.
        writer->SavePhysicPlayData2Excel(rows, rigiTexts, mLevelID * 10 + *round + 100000);
        writer->SaveLevelRound2Excel(rows, mLevelID, *round, open, moving);
    }
    // Runs after the two round writers, so the copied columns reach only ModifyTargetData2Excel.
    if (!mTempPhysicPlayTargets.empty()) CopyFormationDetails(rows);
    writer->ModifyTargetData2Excel(rows, groups);
    mSaveResult = "保存靶子数据OK";
    // Dropped so that this formation's details are not copied into a later save.
    mTempPhysicPlayTargets.clear();
}

void CameraMoveController::PressBtn_NewRoundStart() {
    int32_t round = 0;
    // The round is read before anything is hidden, so an unreadable text leaves the scene as it
    // is.
    if (!mRound.empty() && !ReadInt(mRound, "mRound", round)) return;
    mTempPhysicPlayTargets.clear();
    if (km::Transform* group = Group()) {
        for (int i = 0; i < group->GetChildCount(); ++i) {
            km::GameObject* child = group->GetChild(i)->GetGameObject();
            // Targets are switched off, not destroyed, and distance signs stay as they are for the
            // next round.
            if (!IsDistancesign(child->GetName())) child->SetActive(false);
        }
    }
    // An empty field becomes "1", and "2" becomes "3".
    mRound = mRound.empty() ? "1" : std::to_string(round + 1);
}

void CameraMoveController::PressBtn_LoadPhysicPlayData() {
    if (mRound.empty()) {
        mSaveResult = "必须输入一个波次";
        return;
    }
    int32_t round = 0;
    if (!ReadInt(mRound, "mRound", round)) return;
    if (round < 0) {
        mSaveResult = "波次不能小于0";
        return;
    }
    if (physicPlayShapStr.empty()) {
        mSaveResult = "阵型的id格式不对，无法导入";
        return;
    }
    int32_t shapeId = 0;
    if (!ReadInt(physicPlayShapStr, "physicPlayShapStr", shapeId)) return;
    mSaveResult = "加载中......";
    corvane::TableData* tables = Tables();
    corvane::PhysicPlayShapeDefine* shape =
        shapeId > 0 && tables ? tables->GetPhysicPlayShapeByID(shapeId) : nullptr;
    if (shapeId > 0 && !shape) km::Log::Errorf("CameraMoveController: no PhysicPlayShape row {}", shapeId);
    if (shape) {
        // Looked up through Shoot and its Shooter, then kept for later imports. If a step gives
        // null, mTargetMgr stays null and the next import tries again.
        if (!mTargetMgr)
            if (Shoot* root = km::SceneManager::FindFirst<Shoot>())
                if (km::GameObject* s = root->mTranShooter.Get())
                    if (Shooter* shooter = s->GetComponent<Shooter>()) mTargetMgr = shooter->targetMgr();
        mTempPhysicPlayTargets.clear();
        for (int32_t id : shape->targetIDs) {
            corvane::TargetDataDefine* row = tables->GetTargetDataByID(id);
            if (!row) continue;
            if (!mTargetMgr)
                km::Log::Errorf("CameraMoveController: no target manager to load target {} into", id);
            if (mTargetMgr) {
                if (TargetObject* to = mTargetMgr->LoadTree(nullptr, *row, Group(), round, "")) {
                    if (TargetData* td = to->m_shape.Get()) {
                        // Id 0 makes PressBtn_SaveTargetData treat the object as new, so it takes
                        // an id counted from mTargetId and the formation's own row is not
                        // overwritten.
                        td->targetDataID = 0;
                        td->GetGameObject()->SetActive(true);
                    }
                }
            }
            // Keeps columns that NewTarget does not fill, such as Attrib, Hit and Death, for
            // CopyFormationDetails to put back on save.
            mTempPhysicPlayTargets.push_back(*row);
        }
        mSaveResult = "加载靶子数据ok";
    }
    physicPlayShapStr.clear();
}

void CameraMoveController::PressBtn_OpenRigibody() {
    physicplay::BroadcastOpen(physicplay::RigiBodyList{});
}

// Panel texts such as mFov and mRound are not bound here, so they start from the defaults in the
// class.
KM_COMPONENT(CameraMoveController, "CameraMoveController",
             km::Field("moveSpeed", &CameraMoveController::moveSpeed),
             km::Field("rotateSpeed", &CameraMoveController::rotateSpeed),
             km::Field("mTargetGroup", &CameraMoveController::mTargetGroup),
             km::Field("offsetVec", &CameraMoveController::offsetVec),
             km::Field("mLevelID", &CameraMoveController::mLevelID),
             km::Field("fovAspect", &CameraMoveController::fovAspect));

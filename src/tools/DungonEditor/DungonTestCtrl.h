#pragma once
// DungonTestCtrl: the dungeon map editor, the root of a developer canvas (scene
// "DungeonEditorTest"). It shows the cells of one map as buttons (DungonCellTestCtrl) on a tall
// background that scrolls vertically, and edits a cell in a small form: its dungeon kind (a
// DungonKinds id; the drop-down only shows the kind's type) and its three neighbour lists. Its
// import and export operations serve an editor-side script: ImportCell builds the cells of a
// DungonMap row, GetDungonMapInfo and GetCellData give the map's kind text and DungonInfo rows.
//
// When it is made it loads the tables itself (DataManager::InitData), hides the form, wires the
// form's buttons and drop-down and sets the five option texts (types 1 to 5).
//
// Info ids: the cell made n-th since the last import has info id n. The export joins the kinds
// by ascending info id with '|'; a deleted cell's id leaves a gap ("5|7" after deleting cell 2).
// OK refuses, keeping the form open with one log line, a kind text that is no whole number or
// names no DungonKinds row, and a list text holding a piece that is no whole number.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/TableDefines.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace km {
class Button;
class Dropdown;
class InputField;
class RectTransform;
}  // namespace km

class DungonCellTestCtrl;

class DungonTestCtrl : public km::Component {
public:
    static constexpr const char* kCellTemplate = "Prefabs/UI/DungonCellTest";

    km::Handle<km::GameObject> cellParent;
    km::Handle<km::GameObject> cellEditor;
    int32_t mCreateCellNum = 0;
    std::map<int32_t, km::Handle<DungonCellTestCtrl>> cellDict;
    std::vector<km::Handle<DungonCellTestCtrl>> cellList;
    std::vector<std::string> options;
    km::Handle<km::Button> okBtn;
    km::Handle<km::Button> cancelBtn;
    km::Handle<km::Button> deletBtn;
    km::Handle<km::Dropdown> typeDropDown;
    km::Handle<km::InputField> numberInput;
    km::Handle<km::InputField> kindIDInput;
    km::Handle<km::InputField> brokenInput;
    km::Handle<km::InputField> seeInput;
    int32_t editorKindID = 0;
    int32_t editorInfoID = 0;
    int optionIndex = 0;
    glm::vec2 offset{0.0f};
    km::RectTransform* mRectTran = nullptr;
    km::RectTransform* mBgRectTran = nullptr;

    void Awake() override;

    void ImportCell(const std::vector<int32_t>& mapContent, int height);
    std::vector<corvane::DungonInfoDefine> GetCellData();
    std::string GetDungonMapInfo();
    int GetBackgroundHeight() const;
    float GetBgHeight() const;
    void CreateCell(int32_t dungonKindID, bool isNew);
    void ResortDepth();
    void OpenEditorPanel(int32_t infoID, int32_t kindid, const std::string& openNum,
                         const std::string& brokenNum, const std::string& seeNum);
    void OnPressOkBtn();
    void OnPressCancelBtn();
    void OnPressDeleteBtn();
    void OnDropDownChange(int index);

    void OnBeginDrag(const km::PointerEvent& e) override;
    void OnDrag(const km::PointerEvent& e) override;
    void OnEndDrag(const km::PointerEvent& e) override;

    // The pointer in the tool's own rect; false when it lies outside the rect.
    bool PointerInRect(const glm::vec2& screen, glm::vec2& local) const;

private:
    void ShowForm(bool on);
    std::vector<DungonCellTestCtrl*> Cells() const;
};

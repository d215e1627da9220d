/*
 * Runs the map editor: it creates cells from a list of kinds, edits one through a form, and gives
 * the map back as rows or as text. Cells are held twice, in cellDict by id for the form and in
 * cellList for order, and both must change together. A click on a cell reaches OpenEditorPanel,
 * which records its id in editorInfoID; the OK and delete buttons then find their cell through
 * that id. Handles are used throughout, so a cell that is gone reads as null. Background drags and
 * cell drags share PointerInRect.
 */
#include "tools/DungonEditor/DungonTestCtrl.h"

#include <algorithm>
#include <charconv>

#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/form/Dropdown.h"
#include "engine/ui/form/InputField.h"
#include "tools/DungonEditor/DungonCellTestCtrl.h"

namespace {

const std::string& TextOf(const km::Handle<km::InputField>& h) {
    // The static string gives the returned reference something lasting to refer to when the field
    // is gone.
    static const std::string empty;
    km::InputField* f = h.Get();
    return f ? f->GetText() : empty;
}

void SetTextOf(const km::Handle<km::InputField>& h, const std::string& text) {
    if (km::InputField* f = h.Get()) f->SetText(text);
}

}  // namespace

void DungonTestCtrl::Awake() {
    mRectTran = GetGameObject()->GetComponent<km::RectTransform>();
    if (km::GameObject* bg = cellParent.Get()) mBgRectTran = bg->GetComponent<km::RectTransform>();
    DataManager::Instance().InitData();
    ShowForm(false);
    if (km::Button* b = okBtn.Get()) b->OnClick().Add([this] { OnPressOkBtn(); });
    if (km::Button* b = cancelBtn.Get()) b->OnClick().Add([this] { OnPressCancelBtn(); });
    if (km::Button* b = deletBtn.Get()) b->OnClick().Add([this] { OnPressDeleteBtn(); });
    if (km::Dropdown* d = typeDropDown.Get()) d->OnValueChanged().Add([this](int i) { OnDropDownChange(i); });
    // The order matters: OpenEditorPanel selects the entry at dungonType - 1, so the first text
    // belongs to type 1.
    options = {"狙击枪", "散弹枪", "兵工厂", "子弹", "boss战"};
}

void DungonTestCtrl::ShowForm(bool on) {
    if (km::GameObject* f = cellEditor.Get()) f->SetActive(on);
}

// Returns a separate list of the live cells, so callers can clear or rebuild cellList, or destroy
// cells, while walking the result.
std::vector<DungonCellTestCtrl*> DungonTestCtrl::Cells() const {
    std::vector<DungonCellTestCtrl*> out;
    for (const auto& h : cellList)
        if (DungonCellTestCtrl* c = h.Get()) out.push_back(c);
    return out;
}

float DungonTestCtrl::GetBgHeight() const {
    return mBgRectTran ? mBgRectTran->GetSizeDelta().y : 0.0f;
}

int DungonTestCtrl::GetBackgroundHeight() const {
    // The fraction is cut off, not rounded: 1000.8 gives 1000.
    return static_cast<int>(GetBgHeight());
}

void DungonTestCtrl::ImportCell(const std::vector<int32_t>& mapContent, int height) {
    if (mBgRectTran) {
        mBgRectTran->SetAnchoredPosition({0.0f, 0.0f});
        mBgRectTran->SetSizeDelta({0.0f, static_cast<float>(height)});
    }
    // Cells reads cellList, so the objects must be destroyed before the list is cleared. They are
    // removed at once, and are gone before new cells are put under the background.
    for (DungonCellTestCtrl* c : Cells())
        km::GameObject::DestroyImmediate(c->GetGameObject());
    cellDict.clear();
    cellList.clear();
    // Numbering restarts, and CreateCell counts up before it uses the number, so the contents 5,
    // 0, 7 become cells 1, 2 and 3. LoadData then looks up rows 1, 2 and 3.
    mCreateCellNum = 0;
    editorKindID = 0;
    // Cell ids start at 1, so 0 stands for no cell: OK and delete change nothing until a cell is
    // clicked again.
    editorInfoID = 0;
    optionIndex = 0;
    if (km::Dropdown* d = typeDropDown.Get()) d->ClearOptions();
    for (int32_t kind : mapContent)
        CreateCell(kind, false);
    // Sorting waits until every cell is loaded, since each gets its sort index in LoadData.
    ResortDepth();
}

void DungonTestCtrl::CreateCell(int32_t dungonKindID, bool isNew) {
    auto tmpl = km::Resources::Load<km::Template>(kCellTemplate);
    if (!tmpl) {
        km::Log::Error("找不到prefab");
        return;
    }
    km::GameObject* go = km::Instantiate(*tmpl);
    // Deleting a cell doesn't lower this count, so an id isn't given out again before the next
    // import.
    mCreateCellNum += 1;
    go->SetName("DungonCell" + std::to_string(mCreateCellNum));
    if (km::GameObject* bg = cellParent.Get()) go->GetTransform().SetParent(&bg->GetTransform(), true);
    // Set after parenting, so the cell ends at scale 1 relative to the background whatever
    // parenting did to it.
    go->GetTransform().SetLocalScale(glm::vec3(1.0f));
    DungonCellTestCtrl* cell = go->GetComponent<DungonCellTestCtrl>();
    if (!cell) {
        km::Log::Errorf("{} has no DungonCellTestCtrl", kCellTemplate);
        km::GameObject::DestroyImmediate(go);
        // The number is taken back, so the next cell created gets it and no id is lost to the
        // failed one.
        mCreateCellNum -= 1;
        return;
    }
    if (isNew)
        cell->InitData(mCreateCellNum, this);
    else
        cell->LoadData(mCreateCellNum, dungonKindID, this);
    const auto h = cell->GetHandleAs<DungonCellTestCtrl>();
    // The id is known only after InitData or LoadData has stored it in the cell, so registration
    // has to follow them.
    cellDict[cell->GetCellID()] = h;
    cellList.push_back(h);
    km::Log::Infof("createCell go index={}", go->GetTransform().GetSiblingIndex());
}

void DungonTestCtrl::ResortDepth() {
    std::vector<DungonCellTestCtrl*> cells = Cells();
    // The stable sort keeps cells with equal indexes in their present order, so they don't swap
    // places when another cell is dragged. Indexes 120, 40, 120 for A, B, C give B, A, C.
    std::stable_sort(
        cells.begin(), cells.end(),
        [](const DungonCellTestCtrl* a, const DungonCellTestCtrl* b) { return a->sortIndex < b->sortIndex; });
    // Rebuilding the list from the live cells also drops handles whose cell is gone.
    cellList.clear();
    for (size_t i = 0; i < cells.size(); ++i) {
        cellList.push_back(cells[i]->GetHandleAs<DungonCellTestCtrl>());
        cells[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
    }
}

std::vector<corvane::DungonInfoDefine> DungonTestCtrl::GetCellData() {
    std::vector<corvane::DungonInfoDefine> rows;
    for (DungonCellTestCtrl* c : Cells())
        rows.push_back(c->GetInfoData());
    // Only the returned rows are put in id order; cellList keeps its drawing order.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.ID < b.ID; });
    return rows;
}

// Writes the kinds in id order, so cells 1, 2, 3 of kinds 5, 0, 7 give "5|0|7". Unlike GetCellData
// this also leaves cellList in id order, though the sibling indexes stay as they were.
std::string DungonTestCtrl::GetDungonMapInfo() {
    std::vector<DungonCellTestCtrl*> cells = Cells();
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->GetCellID() < b->GetCellID(); });
    cellList.clear();
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i) {
        cellList.push_back(cells[i]->GetHandleAs<DungonCellTestCtrl>());
        if (i) text += '|';
        text += std::to_string(cells[i]->GetDungonKindID());
    }
    return text;
}

void DungonTestCtrl::OpenEditorPanel(int32_t infoID, int32_t kindid, const std::string& openNum,
                                     const std::string& brokenNum, const std::string& seeNum) {
    ShowForm(true);
    editorKindID = kindid;
    editorInfoID = infoID;
    if (kindid <= 0) {
        SetTextOf(kindIDInput, "");
    } else {
        corvane::TableData* tables = DataManager::Instance().csvData.get();
        if (corvane::DungonKindsDefine* kind = tables ? tables->GetDungonKindsByID(kindid) : nullptr) {
            // Types count from 1 and dropdown entries from 0, so type 3 selects entry 2.
            optionIndex = kind->dungonType - 1;
            SetTextOf(kindIDInput, std::to_string(kind->ID));
        } else {
            km::Log::Errorf("OpenEditorPanel 找不到DungonKind表中的数据 editorID={}", kindid);
        }
    }
    if (km::Dropdown* d = typeDropDown.Get()) {
        // The form can be opened many times, so the old entries are cleared before the full set is
        // added; otherwise they would pile up. The entries must be in place before one is
        // selected.
        d->ClearOptions();
        d->AddOptions(options);
        // The value comes from optionIndex itself, so there is no need for OnDropDownChange to be
        // told.
        d->SetValueWithoutNotify(optionIndex);
    }
    SetTextOf(numberInput, openNum);
    SetTextOf(brokenInput, brokenNum);
    SetTextOf(seeInput, seeNum);
}

// Every check comes before the first write. A refused form stays open with its texts, and the cell
// is unchanged.
void DungonTestCtrl::OnPressOkBtn() {
    const std::string& kindText = TextOf(kindIDInput);
    int32_t kind = 0;
    auto [ptr, ec] = std::from_chars(kindText.data(), kindText.data() + kindText.size(), kind);
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    // The whole text has to be used up: "12a" parses as 12 but stops before the "a", and empty
    // text is refused too.
    const bool whole = !kindText.empty() && ec == std::errc() && ptr == kindText.data() + kindText.size();
    if (!whole || !tables || !tables->GetDungonKindsByID(kind)) {
        km::Log::Error("OnPressOkBtn 不能保存数据，dungonKind的id不对");
        return;
    }
    // The parsed numbers are thrown away, as the cell stores the texts. An empty list passes.
    for (const km::Handle<km::InputField>* list : {&numberInput, &brokenInput, &seeInput}) {
        std::vector<int32_t> ids;
        std::string bad;
        if (!DungonCellTestCtrl::ParseList(TextOf(*list), ids, &bad)) {
            km::Log::Errorf("OnPressOkBtn 不能保存数据，\"{}\" 不是整数", bad);
            return;
        }
    }
    auto it = cellDict.find(editorInfoID);
    DungonCellTestCtrl* cell = it == cellDict.end() ? nullptr : it->second.Get();
    if (!cell) return;
    cell->UpdateData(kindText, TextOf(numberInput), TextOf(brokenInput), TextOf(seeInput));
    ShowForm(false);
}

void DungonTestCtrl::OnPressCancelBtn() {
    ShowForm(false);
    editorKindID = 0;
    editorInfoID = 0;
    optionIndex = 0;
    if (km::Dropdown* d = typeDropDown.Get()) d->ClearOptions();
}

void DungonTestCtrl::OnPressDeleteBtn() {
    // An id of 0 means that no cell is being edited.
    if (editorInfoID <= 0) return;
    auto it = cellDict.find(editorInfoID);
    DungonCellTestCtrl* cell = it == cellDict.end() ? nullptr : it->second.Get();
    if (!cell) return;
    // The handle is taken and removed from both containers while the cell still exists, so neither
    // keeps an entry for a destroyed object. The pointer stays usable after the erase, because the
    // map holds only a handle.
    const auto h = cell->GetHandleAs<DungonCellTestCtrl>();
    cellList.erase(std::remove(cellList.begin(), cellList.end(), h), cellList.end());
    cellDict.erase(it);
    km::GameObject::DestroyImmediate(cell->GetGameObject());
    // Cancelling hides the form and zeroes editorInfoID, so a second press of delete returns at
    // the first test.
    OnPressCancelBtn();
}

void DungonTestCtrl::OnDropDownChange(int index) {
    optionIndex = index;
}

// The point is converted only if it lies inside the rect, with the same camera for both steps.
// Callers may use local only when the result is true; it is uninitialized in their code before
// that.
bool DungonTestCtrl::PointerInRect(const glm::vec2& screen, glm::vec2& local) const {
    if (!mRectTran) return false;
    km::Camera* cam = km::RectUtility::EventCameraOf(*mRectTran);
    return km::RectUtility::RectangleContainsScreenPoint(*mRectTran, screen, cam) &&
           km::RectUtility::ScreenPointToLocalPoint(*mRectTran, screen, cam, local);
}

void DungonTestCtrl::OnBeginDrag(const km::PointerEvent& e) {
    glm::vec2 local;
    // A background at y = -200 grabbed at local y = 50 gives an offset of -250.
    if (mBgRectTran && PointerInRect(e.position, local)) offset = mBgRectTran->GetAnchoredPosition() - local;
}

void DungonTestCtrl::OnDrag(const km::PointerEvent& e) {
    glm::vec2 local;
    if (mBgRectTran && PointerInRect(e.position, local))
        mBgRectTran->SetAnchoredPosition({0.0f, (offset + local).y});
}

void DungonTestCtrl::OnEndDrag(const km::PointerEvent&) {
    offset = glm::vec2(0.0f);
}

KM_COMPONENT(DungonTestCtrl, "DungonTestCtrl", km::Field("cellParent", &DungonTestCtrl::cellParent),
             km::Field("cellEditor", &DungonTestCtrl::cellEditor), km::Field("okBtn", &DungonTestCtrl::okBtn),
             km::Field("cancelBtn", &DungonTestCtrl::cancelBtn),
             km::Field("deletBtn", &DungonTestCtrl::deletBtn),
             km::Field("typeDropDown", &DungonTestCtrl::typeDropDown),
             km::Field("numberInput", &DungonTestCtrl::numberInput),
             km::Field("kindIDInput", &DungonTestCtrl::kindIDInput),
             km::Field("brokenInput", &DungonTestCtrl::brokenInput),
             km::Field("seeInput", &DungonTestCtrl::seeInput));

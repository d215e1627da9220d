/*
 * Holds one editor cell's kind, id, position and neighbour lists, and converts them between table
 * rows, form texts and the screen. The lists stay as text while the cell is edited; LoadData joins
 * them from a row and GetInfoData splits them back into numbers. A click hands the values to the
 * owning DungonTestCtrl, which returns edited ones through UpdateData. Drags work in the
 * controller's local space, and the sort index taken from y on release is what the controller
 * orders cells by.
 */
#include "tools/DungonEditor/DungonCellTestCtrl.h"

#include <charconv>
#include <cmath>

#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tools/DungonEditor/DungonTestCtrl.h"

// Goes on after a bad piece, so the good ones are still collected: "3||x5|7" fills out with 3 and
// 7, sets bad to "x5" and returns false.
bool DungonCellTestCtrl::ParseList(std::string_view text, std::vector<int32_t>& out, std::string* bad) {
    out.clear();
    bool ok = true;
    size_t start = 0;
    // The comparison includes the end, so empty text makes one pass over an empty piece and
    // succeeds. The last piece sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            int32_t v = 0;
            auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
            // from_chars stops at the first character it can't use, so "12a" yields 12 with the
            // pointer short of the end; the second test rejects it. A number too large for 32 bits
            // fails the first test.
            if (ec == std::errc() && ptr == piece.data() + piece.size()) {
                out.push_back(v);
            } else if (ok) {
                ok = false;
                if (bad) *bad = piece;
            }
        }
        start = end + 1;
    }
    return ok;
}

// Writes the form ParseList reads: 3 and 7 give "3|7", and an empty list gives empty text.
std::string DungonCellTestCtrl::JoinList(const std::vector<int32_t>& ids) {
    std::string s;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) s += '|';
        s += std::to_string(ids[i]);
    }
    return s;
}

void DungonCellTestCtrl::Awake() {
    rectTran = GetGameObject()->GetComponent<km::RectTransform>();
    if (km::Button* b = btn.Get()) b->OnClick().Add([this] { OnPressBtn(); });
}

void DungonCellTestCtrl::SetColor(const glm::vec4& color) {
    if (km::Button* b = btn.Get())
        if (km::Graphic* g = b->GetGameObject()->GetComponent<km::Graphic>()) g->color = color;
}

void DungonCellTestCtrl::SetKindText(const std::string& text) {
    if (km::Text* t = dungonKindStr.Get()) t->SetText(text);
}

void DungonCellTestCtrl::UpdateSortIndex() {
    // A y of -120.4 gives 120. ResortDepth sorts upwards, so a cell with a smaller y gets a higher
    // sibling index.
    if (rectTran) sortIndex = static_cast<int>(std::lround(-rectTran->GetAnchoredPosition().y));
}

void DungonCellTestCtrl::InitData(int32_t infoID, DungonTestCtrl* ctrl) {
    dungonKindID = 0;
    cellID = infoID;
    canvasCtrl = ctrl;
    if (km::Text* t = cellIndexStr.Get()) t->SetText(std::to_string(infoID));
    SetKindText("");
    cellOpenNum.clear();
    cellBrokenNum.clear();
    cellSeeNum.clear();
    // A background 1000 high puts the cell at y = -400. The rect is fetched in Awake, so without
    // that step the cell is not placed.
    if (rectTran && ctrl) rectTran->SetAnchoredPosition({0.0f, -0.5f * ctrl->GetBgHeight() + 100.0f});
    SetColor(kGray);
}

void DungonCellTestCtrl::LoadData(int32_t infoID, int32_t id, DungonTestCtrl* ctrl) {
    dungonKindID = id;
    cellID = infoID;
    canvasCtrl = ctrl;
    if (km::Text* t = cellIndexStr.Get()) t->SetText(std::to_string(infoID));
    if (id <= 0) {
        SetKindText("");
        SetColor(kGray);
    } else {
        SetKindText(std::to_string(id));
    }
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    // The row is looked up by the cell's info id and not by its kind, so a cell of kind 0 can
    // still get lists and a position.
    corvane::DungonInfoDefine* row = tables ? tables->GetDungonInfoByID(infoID) : nullptr;
    glm::vec3 pos(0.0f);
    if (row) {
        cellOpenNum = JoinList(row->openNumber);
        cellBrokenNum = JoinList(row->brokenNumber);
        cellSeeNum = JoinList(row->seeNumber);
        pos = {row->posX, row->posY, row->posZ};
    } else {
        cellOpenNum.clear();
        cellBrokenNum.clear();
        cellSeeNum.clear();
    }
    if (rectTran) {
        rectTran->SetAnchoredPosition({pos.x, pos.y});
        // The local position is read after the anchored one is set, so writing it back changes z
        // alone.
        glm::vec3 lp = GetTransform().GetLocalPosition();
        lp.z = pos.z;
        GetTransform().SetLocalPosition(lp);
    }
    offset = glm::vec2(0.0f);
    // ImportCell sorts the cells once they are all loaded, so the index has to match the new
    // position by then.
    UpdateSortIndex();
}

// OnPressOkBtn has checked the kind and the three lists before it calls this. The lists are stored
// as given, without parsing.
void DungonCellTestCtrl::UpdateData(const std::string& kindID, const std::string& openNum,
                                    const std::string& brokenNum, const std::string& seeNum) {
    if (kindID.empty()) {
        dungonKindID = 0;
        SetColor(kGray);
    } else {
        int32_t v = 0;
        auto [ptr, ec] = std::from_chars(kindID.data(), kindID.data() + kindID.size(), v);
        dungonKindID = ec == std::errc() && ptr == kindID.data() + kindID.size() ? v : 0;
        SetColor(kWhite);
    }
    SetKindText(std::to_string(dungonKindID));
    cellOpenNum = openNum;
    cellBrokenNum = brokenNum;
    cellSeeNum = seeNum;
}

void DungonCellTestCtrl::OnPressBtn() {
    if (canvasCtrl) canvasCtrl->OpenEditorPanel(cellID, dungonKindID, cellOpenNum, cellBrokenNum, cellSeeNum);
}

corvane::DungonInfoDefine DungonCellTestCtrl::GetInfoData() const {
    corvane::DungonInfoDefine row;
    row.ID = cellID;
    // Each text is paired with the row's list it fills, so one loop handles all three. ParseList
    // reports only the first bad piece, which makes it at most one log line for each list.
    const std::pair<const std::string*, std::vector<int32_t>*> lists[] = {
        {&cellOpenNum, &row.openNumber}, {&cellBrokenNum, &row.brokenNumber}, {&cellSeeNum, &row.seeNumber}};
    for (const auto& [text, out] : lists) {
        std::string bad;
        if (!ParseList(*text, *out, &bad))
            km::Log::Errorf("DungonCellTestCtrl {}: list piece \"{}\" is no whole number, left out", cellID,
                            bad);
    }
    // Without a rect the row keeps its default position.
    if (rectTran) {
        const glm::vec2 a = rectTran->GetAnchoredPosition();
        row.posX = a.x;
        row.posY = a.y;
        row.posZ = GetTransform().GetLocalPosition().z;
    }
    return row;
}

void DungonCellTestCtrl::OnBeginDrag(const km::PointerEvent& e) {
    glm::vec2 local;
    // Keeps the distance from the pointer to the cell's position, so the cell doesn't jump to the
    // pointer when grabbed. A cell at (100, 50) grabbed at (90, 45) gives (10, 5).
    if (canvasCtrl && rectTran && canvasCtrl->PointerInRect(e.position, local))
        offset = rectTran->GetAnchoredPosition() - local;
}

void DungonCellTestCtrl::OnDrag(const km::PointerEvent& e) {
    glm::vec2 local;
    // With that offset, a pointer at (200, 45) puts the cell at (210, 50). While the pointer is
    // outside the controller's rect the cell stays where it was.
    if (canvasCtrl && rectTran && canvasCtrl->PointerInRect(e.position, local))
        rectTran->SetAnchoredPosition(offset + local);
}

void DungonCellTestCtrl::OnEndDrag(const km::PointerEvent&) {
    offset = glm::vec2(0.0f);
    // The index must be refreshed first, because ResortDepth compares the stored values and
    // doesn't read positions.
    UpdateSortIndex();
    if (canvasCtrl) canvasCtrl->ResortDepth();
}

KM_COMPONENT(DungonCellTestCtrl, "DungonCellTestCtrl",
             km::Field("dungonKindStr", &DungonCellTestCtrl::dungonKindStr),
             km::Field("cellIndexStr", &DungonCellTestCtrl::cellIndexStr),
             km::Field("btn", &DungonCellTestCtrl::btn));

#pragma once
// DungonCellTestCtrl: one cell of the dungeon map editor (template "Prefabs/UI/DungonCellTest"): a
// button on the editor's background showing the cell's kind and info id, with the cell's three
// neighbour lists as '|'-joined texts. Clicking it opens the editor's form on it; dragging moves
// it (both axes) and, on release, re-sorts the drawing order (sortIndex = -y rounded).
//
// InitData: an empty new cell (kind 0, gray, at (0, 100 - half the background height)).
// LoadData: a cell of an imported map: kind 0 or less is gray with an empty kind text; with a
// DungonInfo row for the info id its lists and position come from the row, else empty and zero.
// UpdateData: the form's values (an empty kind is 0 and gray, else white).
// GetInfoData: the cell as a DungonInfo row; each list is its text split at '|', empty pieces
// skipped; a piece that is no whole number is left out with one log line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "data/TableDefines.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class Button;
class RectTransform;
class Text;
}  // namespace km

class DungonTestCtrl;

class DungonCellTestCtrl : public km::Component {
public:
    static constexpr glm::vec4 kGray{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    km::Handle<km::Text> dungonKindStr;
    km::Handle<km::Text> cellIndexStr;
    int32_t dungonKindID = 0;
    int32_t cellID = 0;
    km::Handle<km::Button> btn;
    DungonTestCtrl* canvasCtrl = nullptr;
    std::string cellOpenNum;
    std::string cellBrokenNum;
    std::string cellSeeNum;
    km::RectTransform* rectTran = nullptr;
    glm::vec2 offset{0.0f};
    int sortIndex = 0;

    void Awake() override;

    void InitData(int32_t infoID, DungonTestCtrl* ctrl);
    void LoadData(int32_t infoID, int32_t id, DungonTestCtrl* ctrl);
    void UpdateData(const std::string& kindID, const std::string& openNum, const std::string& brokenNum,
                    const std::string& seeNum);
    void OnPressBtn();
    corvane::DungonInfoDefine GetInfoData() const;
    int32_t GetCellID() const { return cellID; }
    int32_t GetDungonKindID() const { return dungonKindID; }

    void OnBeginDrag(const km::PointerEvent& e) override;
    void OnDrag(const km::PointerEvent& e) override;
    void OnEndDrag(const km::PointerEvent& e) override;

    // The whole numbers of a '|'-joined list, empty pieces skipped; false (with `bad` the first
    // piece that is no whole number) when one is not.
    static bool ParseList(std::string_view text, std::vector<int32_t>& out, std::string* bad = nullptr);
    static std::string JoinList(const std::vector<int32_t>& ids);

private:
    void SetColor(const glm::vec4& color);
    void SetKindText(const std::string& text);
    void UpdateSortIndex();
};

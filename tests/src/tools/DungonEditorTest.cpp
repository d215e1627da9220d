// The dungeon map editor on its scene and the built tables: import and export of a map, new and
// deleted cells, the edit form with its checks, and dragging the background and the cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/form/Dropdown.h"
#include "engine/ui/form/InputField.h"
#include "src/data/PlayerFixture.h"
#include "src/frame/FrameFixture.h"
#include "tools/DungonEditor/DungonCellTestCtrl.h"
#include "tools/DungonEditor/DungonTestCtrl.h"

namespace {

// Runs the editor on its real scene with the project's own resources, layers and built tables.
// Expected texts and positions thus depend on that content as well as on the code.
class DungonEditorTest : public corvane::test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Resources, layers and tables are in place before the scene is loaded, so the objects in
        // it find them when they come up.
        km::Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) / "content" / "resources");
        km::Layers::Load(std::string(KM_SOURCE_DIR) + "/content/layers.json");
        frametest::PublishBuiltTables();
        km::SceneManager::LoadScene("DungeonEditorTest");
        km::GameObject* root = km::GameObject::Find("DungonTestCanvas");
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use the tool without checking it.
        ASSERT_NE(root, nullptr);
        tool = root->GetComponent<DungonTestCtrl>();
        ASSERT_NE(tool, nullptr);
        // Loading may have logged lines of its own. Clearing them lets the tests count from zero.
        ClearLog();
    }
    // Looks a cell up by its id, not by its place on the map. The two differ once a cell has been
    // deleted. An unknown id gives null.
    DungonCellTestCtrl* Cell(int id) {
        auto it = tool->cellDict.find(id);
        return it == tool->cellDict.end() ? nullptr : it->second.Get();
    }
    // Reads the image on the button's object. The cell must exist, as the result of the lookup is
    // used without a check.
    glm::vec4 ColorOf(int id) { return Cell(id)->btn->GetGameObject()->GetComponent<km::Image>()->color; }
    bool FormOpen() { return tool->cellEditor->IsActiveSelf(); }
    km::InputField& Input(km::Handle<km::InputField>& h) { return *h.Get(); }
    // The screen point at a local point of the tool's own rect.
    glm::vec2 Screen(glm::vec2 local) {
        // Takes the rect's centre on screen, asks the tool which local point that is, and adds the
        // distance from there to the wanted point. If the centre is local (0, 0), then (10, 10)
        // becomes the centre plus (10, 10). This relies on one local unit being one screen unit.
        glm::vec2 origin;
        EXPECT_TRUE(tool->PointerInRect(km::RectUtility::ScreenCenter(*tool->mRectTran), origin));
        return km::RectUtility::ScreenCenter(*tool->mRectTran) + (local - origin);
    }
    // Fills in the position alone; the other fields of the event keep their defaults.
    static km::PointerEvent At(glm::vec2 screen) {
        km::PointerEvent e;
        e.position = screen;
        return e;
    }

    DungonTestCtrl* tool = nullptr;
};

TEST_F(DungonEditorTest, AnImportedMapExportsItsKindsAndItsRows) {
    EXPECT_FALSE(FormOpen());
    EXPECT_EQ(tool->options, (std::vector<std::string>{"狙击枪", "散弹枪", "兵工厂", "子弹", "boss战"}));
    // The list holds kind ids, and cells get their ids from the position, counting from 1. The 0
    // in the middle is a cell without a kind, which is drawn gray.
    tool->ImportCell({5, 0, 7}, 3000);
    EXPECT_EQ(tool->GetBackgroundHeight(), 3000);
    for (int id = 1; id <= 3; ++id) {
        ASSERT_NE(Cell(id), nullptr) << id;
        EXPECT_EQ(Cell(id)->GetGameObject()->GetName(), "DungonCell" + std::to_string(id));
        EXPECT_EQ(Cell(id)->GetTransform().GetParent(), &tool->cellParent->GetTransform());
    }
    EXPECT_EQ(ColorOf(2), DungonCellTestCtrl::kGray);
    EXPECT_EQ(ColorOf(1), DungonCellTestCtrl::kWhite);
    EXPECT_EQ(CountLog("createCell go index="), 3);
    EXPECT_EQ(tool->GetDungonMapInfo(), "5|0|7");
    const std::vector<corvane::DungonInfoDefine> rows = tool->GetCellData();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].ID, 1);
    EXPECT_EQ(rows[0].openNumber, (std::vector<int32_t>{2, 3})) << "the DungonInfo row of the cell";
    // The position comes from the table row too, not from the import call. The dragging test
    // starts from this same -750.
    EXPECT_EQ(glm::vec2(rows[0].posX, rows[0].posY), glm::vec2(0, -750));
    tool->ImportCell({4}, 2000);
    EXPECT_EQ(tool->GetDungonMapInfo(), "4") << "an import replaces every cell";
    EXPECT_EQ(tool->cellParent->GetTransform().GetChildCount(), 1);
}

TEST_F(DungonEditorTest, ANewCellStandsLowOnTheMapAndADeletedOneLeavesAGap) {
    tool->ImportCell({5, 0, 7}, 3000);
    tool->CreateCell(0, true);
    DungonCellTestCtrl* fresh = Cell(4);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->rectTran->GetAnchoredPosition(), glm::vec2(0, -1400));
    EXPECT_EQ(ColorOf(4), DungonCellTestCtrl::kGray);
    // The joined text can be empty only if all three strings are, so one check covers them.
    EXPECT_EQ(fresh->cellOpenNum + fresh->cellBrokenNum + fresh->cellSeeNum, "");
    EXPECT_EQ(tool->GetDungonMapInfo(), "5|0|7|0");
    // Opening the form for cell 2 makes it the target: the delete button takes no id and acts on
    // the cell being edited.
    tool->OpenEditorPanel(2, 0, "", "", "");
    tool->OnPressDeleteBtn();
    EXPECT_FALSE(FormOpen());
    // The 0 that is left belongs to the new cell 4. The 0 of cell 2 has gone from the middle.
    EXPECT_EQ(tool->GetDungonMapInfo(), "5|7|0");
    std::vector<int32_t> ids;
    for (const auto& row : tool->GetCellData())
        ids.push_back(row.ID);
    // The remaining cells keep their ids, so 2 stays unused and the export position no longer
    // equals the id.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 3, 4}));
}

TEST_F(DungonEditorTest, TheFormShowsTheKindsTypeAndSavesCheckedValues) {
    tool->ImportCell({5, 0, 7}, 3000);
    Cell(2)->btn->OnClick().Invoke();  // a click on the gray cell
    ASSERT_TRUE(FormOpen());
    // A cell of kind 0 shows an empty field, not "0".
    EXPECT_EQ(Input(tool->kindIDInput).GetText(), "");
    tool->OnPressCancelBtn();
    Cell(1)->btn->OnClick().Invoke();
    EXPECT_EQ(Input(tool->kindIDInput).GetText(), "5");
    EXPECT_EQ(Input(tool->numberInput).GetText(), "2|3");
    EXPECT_EQ(tool->typeDropDown->options, tool->options);
    // The drop-down counts from 0 and the types from 1, so type 5 is entry 4.
    EXPECT_EQ(tool->typeDropDown->value, 4) << "type 5 of kind 5";
    tool->typeDropDown->SetValue(1);
    EXPECT_EQ(tool->optionIndex, 1);
    EXPECT_EQ(Input(tool->kindIDInput).GetText(), "5") << "the drop-down changes nothing else";

    // The first three cases fail on the kind: an unknown id, a text that is no number, and an
    // empty field. The fourth uses kind 3, which is valid, so its refusal comes from "a" in the
    // open list.
    struct Case {
        std::string kind, open, line;
    } refused[] = {
        {"99", "1", "OnPressOkBtn 不能保存数据，dungonKind的id不对"},
        {"x", "1", "OnPressOkBtn 不能保存数据，dungonKind的id不对"},
        {"", "1", "OnPressOkBtn 不能保存数据，dungonKind的id不对"},
        {"3", "2|a", "OnPressOkBtn 不能保存数据，\"a\" 不是整数"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.kind + " " + c.open);
        // Three of the cases expect the same line, so the log is cleared for each to make a count
        // of one meaningful.
        ClearLog();
        Input(tool->kindIDInput).SetText(c.kind);
        Input(tool->numberInput).SetText(c.open);
        tool->okBtn->OnClick().Invoke();
        EXPECT_EQ(CountLog(c.line, km::LogLevel::Error), 1);
        // A refused save must change nothing: the form stays open for correction and the cell
        // keeps kind 5.
        EXPECT_TRUE(FormOpen());
        EXPECT_EQ(Cell(1)->GetDungonKindID(), 5);
    }
    Input(tool->kindIDInput).SetText("3");
    // Empty parts between or after the separators are skipped, so this saves as 2 and 5.
    Input(tool->numberInput).SetText("2||5|");
    tool->okBtn->OnClick().Invoke();
    EXPECT_FALSE(FormOpen());
    EXPECT_EQ(Cell(1)->GetDungonKindID(), 3);
    EXPECT_EQ(tool->GetCellData()[0].openNumber, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(tool->GetDungonMapInfo(), "3|0|7");
    ClearLog();
    tool->OpenEditorPanel(3, 42, "", "", "");
    EXPECT_EQ(CountLog("OpenEditorPanel 找不到DungonKind表中的数据 editorID=42", km::LogLevel::Error), 1);
}

TEST_F(DungonEditorTest, TheBackgroundScrollsVerticallyAndADroppedCellIsResorted) {
    tool->ImportCell({5, 0, 7}, 3000);
    km::RectTransform* bg = tool->mBgRectTran;
    // The drag goes from (10, 10) to (60, 210), a move of (50, 200). The background takes just the
    // vertical 200 of it.
    tool->OnBeginDrag(At(Screen({10, 10})));
    tool->OnDrag(At(Screen({60, 210})));
    EXPECT_EQ(bg->GetAnchoredPosition(), glm::vec2(0, 200));
    // A pointer outside the rect has no usable local point, so this step is ignored and the
    // background stays at 200.
    tool->OnDrag(At({-5000, -5000}));  // outside the rect
    EXPECT_EQ(bg->GetAnchoredPosition(), glm::vec2(0, 200));
    tool->OnEndDrag(At(Screen({60, 210})));
    // The offset belongs to one drag and is reset when it ends, so the next drag does not start
    // from it.
    EXPECT_EQ(tool->offset, glm::vec2(0.0f));

    // Cell 1 (y -750 in the table) dragged below every other cell draws last.
    DungonCellTestCtrl* first = Cell(1);
    const glm::vec2 was = first->rectTran->GetAnchoredPosition();
    first->OnBeginDrag(At(Screen({0, 0})));
    first->OnDrag(At(Screen({30, -800})));
    // Unlike the background, a cell follows the pointer on both axes.
    EXPECT_EQ(first->rectTran->GetAnchoredPosition(), was + glm::vec2(30, -800));
    first->OnEndDrag(At(Screen({30, -800})));
    // The sort index is the height with its sign turned: -750 - 800 = -1550 gives 1550. That is
    // the largest of the three, so the cell becomes the last sibling (index 2) and the last entry
    // of cellList.
    EXPECT_EQ(first->sortIndex, 1550);
    EXPECT_EQ(first->GetTransform().GetSiblingIndex(), 2);
    EXPECT_EQ(tool->cellList.back().Get(), first);
}

}  // namespace

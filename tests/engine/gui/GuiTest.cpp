// The immediate-mode GUI: what a pass records, how groups, rows and scroll views place their
// controls, and how a press or typed text reaches the next pass.
#include <gtest/gtest.h>

#include "engine/gui/Gui.h"
#include "engine/loop/FrameLoop.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

class GuiTest : public EngineTest {};

TEST_F(GuiTest, APassRecordsEachControlWithItsRectangleTextColourAndFontSize) {
    // The drawer only runs when the frame loop steps; adding it records nothing yet.
    Gui::AddDrawer([] {
        Gui::Box({1, 2, 3, 4}, "box");
        Gui::SetColor(Gui::kRed);
        Gui::SetFontSize(30);
        Gui::Label({0, 0, 200, 100}, "version:8");
        // The group is recorded as a control of its own, at index 2. The button inside moves by
        // the group's corner: 10 + 5 and 20 + 5 give 15 and 25.
        Gui::BeginGroup({10, 20, 300, 300});
        Gui::Button({5, 5, 50, 50}, "in group");
        Gui::EndGroup();
        Gui::TextField({0, 0, 80, 20}, "name");
    });
    // A second drawer shows which settings carry over from the first: the colour goes back to
    // white, the font size stays at 30.
    Gui::AddDrawer([] { Gui::Label({0, 0, 1, 1}, "second"); });
    FrameLoop::Step(1);
    const auto& c = Gui::LastPass();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].kind, GuiControlKind::Box);
    EXPECT_EQ(c[0].rect, (GuiRect{1, 2, 3, 4}));
    EXPECT_EQ(c[0].color, Gui::kWhite);
    EXPECT_EQ(c[0].fontSize, 0);
    EXPECT_EQ(c[1].text, "version:8");
    EXPECT_EQ(c[1].color, Gui::kRed);
    EXPECT_EQ(c[1].fontSize, 30);
    EXPECT_EQ(c[2].kind, GuiControlKind::Group);
    EXPECT_EQ(c[3].rect, (GuiRect{15, 25, 50, 50})) << "a group offsets what it holds";
    EXPECT_EQ(c[4].rect, (GuiRect{0, 0, 80, 20})) << "the group ended";
    EXPECT_EQ(c[5].color, Gui::kWhite) << "each drawer starts white";
    EXPECT_EQ(c[5].fontSize, 30) << "the label font size is kept";
}

TEST_F(GuiTest, RowsLayOutLeftToRightAndAScrollViewStacksBelowThem) {
    // The drawer passes the position in and stores what comes back, as a real caller does. With no
    // scrolling input it must return unchanged.
    glm::vec2 scroll{0, 15};
    Gui::AddDrawer([&] {
        Gui::BeginHorizontal();
        Gui::Button("a", 150, 150);
        Gui::Button("b", 200, 100);
        Gui::EndHorizontal();
        // The row above is as high as its tallest button, 150, so the view starts at y = 150. Its
        // labels move up by the scroll position: 150 - 15 = 135.
        scroll = Gui::BeginScrollView(scroll);
        Gui::Label("one");
        Gui::Label("two");
        Gui::EndScrollView();
        Gui::BeginHorizontal();  // left open: closed at the end of the drawer
        Gui::Button("c", 10, 10);
    });
    FrameLoop::Step(1);
    const auto& c = Gui::LastPass();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].rect, (GuiRect{0, 0, 150, 150}));
    EXPECT_EQ(c[1].rect, (GuiRect{150, 0, 200, 100}));
    EXPECT_EQ(c[2].kind, GuiControlKind::ScrollView);
    EXPECT_EQ(c[2].rect, (GuiRect{0, 150, 0, 2 * Gui::kLineHeight}));
    EXPECT_EQ(c[3].rect, (GuiRect{0, 135, 0, Gui::kLineHeight})) << "shifted by the scroll position";
    EXPECT_EQ(c[4].rect.y, 135 + Gui::kLineHeight);
    // The view takes the height of its two lines, without the scroll shift, so the next row starts
    // at 150 plus two lines.
    EXPECT_EQ(c[5].rect.y, 150 + 2 * Gui::kLineHeight);
    EXPECT_EQ(scroll, glm::vec2(0, 15));
}

TEST_F(GuiTest, APressAndATypedTextReachTheNextPassOnly) {
    std::vector<std::string> answers;
    std::string name = "old";
    Gui::AddDrawer([&] {
        if (Gui::Button({0, 0, 10, 10}, "go")) answers.push_back("first");
        // This button has the same text as the one above, so a press by text could go to either;
        // only the first may take it.
        if (Gui::Button("go", 10, 10)) answers.push_back("second");
        name = Gui::TextField({0, 0, 10, 10}, name);
    });
    FrameLoop::Step(1);
    EXPECT_TRUE(Gui::DrawnButton("go"));
    EXPECT_FALSE(Gui::DrawnButton("stop"));
    Gui::Press("go");
    Gui::Press("stop");  // no button takes it: dropped
    // Typed text replaces the field's content and is not added to it: "old" becomes "new". Like
    // the press, it waits for the next pass.
    Gui::Type("new");
    EXPECT_TRUE(answers.empty());
    FrameLoop::Step(1);
    EXPECT_EQ(answers, std::vector<std::string>{"first"}) << "once, for the first button with the text";
    EXPECT_EQ(name, "new");
    // Two more passes must not repeat the press. The text stays because the drawer feeds its own
    // name back in.
    FrameLoop::Step(2);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(name, "new");
    EXPECT_EQ(Gui::LastPass()[2].text, "new");
}

TEST_F(GuiTest, ARemovedDrawerDrawsNothingAndCallsOutsideAPassRecordNothing) {
    const int id = Gui::AddDrawer([] { Gui::Label({0, 0, 1, 1}, "x"); });
    // An empty function is refused with id 0 and adds no drawer.
    EXPECT_EQ(Gui::AddDrawer({}), 0);
    FrameLoop::Step(1);
    EXPECT_EQ(Gui::LastPass().size(), 1u);
    // Outside a pass a button is not drawn and answers false.
    EXPECT_FALSE(Gui::Button({0, 0, 1, 1}, "x"));
    Gui::RemoveDrawer(id);
    FrameLoop::Step(1);
    EXPECT_TRUE(Gui::LastPass().empty());
    EXPECT_EQ(Gui::Dump(), "");
}

TEST_F(GuiTest, TheDumpListsTheLastPass) {
    Gui::AddDrawer([] {
        Gui::SetColor(Gui::kRed);
        Gui::Button({0, 0, 150, 150}, ">>Debug");
    });
    FrameLoop::Step(1);
    // After the kind come the rectangle, the quoted text, the colour as four parts and the font
    // size, where 0 means none was set.
    EXPECT_EQ(Gui::Dump(), "gui button 0 0 150 150 \">>Debug\" 1,0,0,1 0\n");
}

}  // namespace
}  // namespace km::test

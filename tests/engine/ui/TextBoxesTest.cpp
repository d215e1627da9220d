// The text element's character boxes: placed by the line breaks, the alignment and the line
// spacing, in the rectangle's own space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace km::test {
namespace {

class TextBoxesTest : public UiTest {
protected:
    // A 100x40 text box (pivot at its centre, so its rectangle runs from (-50, -20) to (50, 20)),
    // font size 10: narrow characters are 5 wide.
    Text* Box(const std::string& text, TextAnchor alignment, float lineSpacing = 1.0f) {
        Canvas* canvas = MakeCanvas("Canvas");
        Text* t = MakeRect(canvas->GetGameObject(), "Words", {0, 0}, {100, 40})->AddComponent<Text>();
        t->fontSize = 10;
        t->alignment = alignment;
        t->lineSpacing = lineSpacing;
        t->SetText(text);
        return t;
    }
};

struct Corner {
    float x, y;
};

TEST_F(TextBoxesTest, BoxesFollowTheAlignmentAndTheLines) {
    struct Case {
        const char* name;
        TextAnchor alignment;
        float lineSpacing;
        // lower-left corners of "ab\ncde": a, b, the line feed, c, e
        std::vector<Corner> corners;
    };
    for (const Case& c : {
             Case{"upper left",
                  TextAnchor::UpperLeft,
                  1.0f,
                  {{-50, 10}, {-45, 10}, {-40, 10}, {-50, 0}, {-40, 0}}},
             // lines 10 and 15 wide; the block 20 high
             Case{"middle centre",
                  TextAnchor::MiddleCenter,
                  1.0f,
                  {{-5, 0}, {0, 0}, {5, 0}, {-7.5f, -10}, {2.5f, -10}}},
             Case{"lower right",
                  TextAnchor::LowerRight,
                  1.0f,
                  {{40, -10}, {45, -10}, {50, -10}, {35, -20}, {45, -20}}},
             // the second line 15 below the first: the block is 25 high
             Case{"spaced lines",
                  TextAnchor::LowerLeft,
                  1.5f,
                  {{-50, -5}, {-45, -5}, {-40, -5}, {-50, -20}, {-40, -20}}},
         }) {
        SCOPED_TRACE(c.name);
        const std::vector<UiRect> boxes = Box("ab\ncde", c.alignment, c.lineSpacing)->GetCharBoxes();
        ASSERT_EQ(boxes.size(), 6u);
        const std::vector<UiRect> picked = {boxes[0], boxes[1], boxes[2], boxes[3], boxes[5]};
        for (std::size_t i = 0; i < picked.size(); ++i) {
            EXPECT_FLOAT_EQ(picked[i].x, c.corners[i].x) << i;
            EXPECT_FLOAT_EQ(picked[i].y, c.corners[i].y) << i;
            EXPECT_FLOAT_EQ(picked[i].height, 10.0f) << i;
        }
        EXPECT_FLOAT_EQ(boxes[0].width, 5.0f);
        EXPECT_FLOAT_EQ(boxes[2].width, 0.0f) << "a line feed takes no room";
    }
}

// A wrapped line starts again at the left; wide characters and marks keep their advances.
TEST_F(TextBoxesTest, AWrappedLineAndItsCharactersAdvances) {
    // "abcd efgh" in 30 wide: "abcd " then "efgh"; one CJK character (10 wide) then a mark.
    Text* t = Box("abcd efgh", TextAnchor::UpperLeft);
    t->GetRectTransform()->SetSizeDelta({30, 40});
    const std::vector<UiRect> boxes = t->GetCharBoxes();
    ASSERT_EQ(boxes.size(), 9u);
    EXPECT_FLOAT_EQ(boxes[5].x, -15.0f);
    EXPECT_FLOAT_EQ(boxes[5].y, boxes[0].y - 10.0f);

    t->SetText("\xE4\xB8\x80\xCC\x81x");
    const std::vector<UiRect> wide = t->GetCharBoxes();
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_FLOAT_EQ(wide[0].width, 10.0f);
    EXPECT_FLOAT_EQ(wide[1].width, 0.0f);
    EXPECT_FLOAT_EQ(wide[2].x, wide[0].x + 10.0f);

    t->SetText("");
    EXPECT_TRUE(t->GetCharBoxes().empty());
}

}  // namespace
}  // namespace km::test

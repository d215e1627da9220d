// Floating damage numbers: one shared node, turned like the given transform at its first use, one
// instance per call at the world point; a missing template shows nothing and says so once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"
#include "engine/res/Resources.h"
#include "src/frame/FrameFixture.h"
#include "ui/FloatDamageText.h"

namespace {

class FloatDamageTextTest : public frametest::FrameTest {
protected:
    void WriteTemplate() {
        std::filesystem::create_directories(TempDir() / "UnPack");
        std::ofstream(TempDir() / "UnPack" / "DamageText.json")
            << R"({"type": "template", "root": {"name": "DamageText", "components": [{"type": "TextMesh"}]}})";
        km::Resources::SetRoot(TempDir());
    }
};

TEST_F(FloatDamageTextTest, EachCallFloatsOneTextUnderTheSharedNode) {
    WriteTemplate();
    km::GameObject* view = km::GameObject::Create("View");
    const glm::quat turned = km::math::Euler(0, 30, 0);
    view->GetTransform().SetRotation(turned);
    km::GameObject* a =
        FloatDamageText::SetContent("-2", {1, 2, 3}, &view->GetTransform(), FloatDamageText::kRed);
    km::GameObject* b = FloatDamageText::SetContent("-5", {4, 5, 6}, nullptr, {0, 1, 0, 1});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    km::GameObject* node = km::GameObject::Find("DamageTextTrans");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(node->GetTransform().GetChildCount(), 2);
    EXPECT_NEAR(glm::angle(node->GetTransform().GetRotation() * glm::inverse(turned)), 0.0f, 1e-5f);
    const km::TextMesh* text = a->GetComponent<km::TextMesh>();
    EXPECT_EQ(text->GetText(), "-2");
    EXPECT_EQ(text->GetColor(), FloatDamageText::kRed);
    EXPECT_EQ(text->GetFontSize(), 10);
    EXPECT_EQ(text->GetFontStyle(), km::FontStyle::Normal);
    const glm::vec3 p = b->GetTransform().GetPosition();
    EXPECT_NEAR(glm::distance(p, glm::vec3(4, 5, 6)), 0.0f, 1e-4f);
    EXPECT_EQ(b->GetComponent<km::TextMesh>()->GetText(), "-5");
}

TEST_F(FloatDamageTextTest, AMissingTemplateShowsNothingWithOneErrorLine) {
    km::Resources::SetRoot(TempDir());
    EXPECT_EQ(FloatDamageText::SetContent("-2", {0, 0, 0}, nullptr, FloatDamageText::kRed), nullptr);
    EXPECT_EQ(FloatDamageText::SetContent("-3", {0, 0, 0}, nullptr, FloatDamageText::kRed), nullptr);
    EXPECT_EQ(CountLog("FloatDamageText", km::LogLevel::Error), 1);
}

}  // namespace

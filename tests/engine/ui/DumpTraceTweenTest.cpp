/*
 * Checks the UI's two text outputs and its tweens against small scenes built in place. The dump
 * test compares the printed object tree with literal text, the trace test collects lines through a
 * callback while UI roots open and close, and the tween test steps the frame loop to read values
 * half way and at the end. Order matters: frames are stepped by hand, so the frame numbers in the
 * trace and the tween values depend on the steps taken before each check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiTrace.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace km {
namespace {

using test::MakeCanvas;
using test::MakeRect;
using test::UiTest;

TEST_F(UiTest, DumpOfATestPanel) {
    Canvas* c = MakeCanvas("Canvas", 2);
    GameObject* panel = MakeRect(c->GetGameObject(), "Panel", {0, 0}, {400, 300});
    Image* bg = panel->AddComponent<Image>();
    bg->SetSprite(Sprite::Make("ui/panel_bg", {64, 64}));
    // The w component is the alpha, printed as alpha=0.5.
    bg->color.w = 0.5f;
    GameObject* title = MakeRect(panel, "Title", {0, 120}, {300, 40});
    // The quote and the line break must come out escaped, or one object would spread over two
    // lines of the dump.
    title->AddComponent<Text>()->SetText("Level \"1\"\nready");
    GameObject* ok = MakeRect(panel, "Ok", {-80, -100}, {120, 40});
    ok->AddComponent<Image>();
    ok->AddComponent<Button>();
    GameObject* shop = MakeRect(panel, "Shop", {80, -100}, {120, 40});
    shop->AddComponent<Button>()->interactable = false;
    GameObject* bar = MakeRect(panel, "Bar", {0, 0}, {200, 20});
    auto* fill = bar->AddComponent<Image>();
    // The fill amount appears in the dump for this filled image, while the plain image on Ok
    // prints none.
    fill->type = Image::Type::Filled;
    fill->SetFillAmount(0.25f);
    bar->AddComponent<Slider>()->SetValue(0.25f);
    GameObject* hidden = MakeRect(panel, "Tip", {0, 0}, {10, 10});
    // Tip is inactive, so its own line is printed with a mark and the dump does not go below it:
    // TipText must not appear.
    MakeRect(hidden, "TipText", {0, 0}, {10, 10})->AddComponent<Text>()->SetText("never shown");
    hidden->SetActive(false);
    GameObject* mute = MakeRect(panel, "Mute", {150, 120}, {30, 30});
    mute->AddComponent<Toggle>()->SetIsOnWithoutNotify(false);
    auto* group = mute->AddComponent<CanvasGroup>();
    group->alpha = 0.6f;
    // The toggle's own flag stays untouched; it is the group on the same object that makes it
    // print as disabled.
    group->interactable = false;

    // Each rect is the lower left corner and size on the 800x600 screen. Title is centred at (400,
    // 300 + 120) and measures 300x40, which gives 250,400.
    EXPECT_EQ(UiDump::Dump(),
              "Canvas canvas(overlay sort=2) rect(0,0 800x600)\n"
              "  Panel rect(200,150 400x300) image(sprite=ui/panel_bg alpha=0.5)\n"
              "    Title rect(250,400 300x40) text(\"Level \\\"1\\\"\\nready\")\n"
              "    Ok rect(260,180 120x40) image(sprite=- alpha=1) button(interactable)\n"
              "    Shop rect(420,180 120x40) button(disabled)\n"
              "    Bar rect(300,290 200x20) image(sprite=- alpha=1 fill=0.25) slider(value=0.25 min=0 max=1 "
              "interactable)\n"
              "    Tip (inactive) rect(395,295 10x10)\n"
              "    Mute rect(535,405 30x30) group(alpha=0.6 interactable=0 blocks=1) toggle(off disabled)\n");
}

TEST_F(UiTest, TraceLinesForUiRootsOpenedAndDestroyed) {
    std::vector<std::string> lines;
    Trace::Enable([&](std::string_view l) { lines.emplace_back(l); });
    Canvas* c = MakeCanvas("Canvas");
    GameObject* popup = MakeRect(c->GetGameObject(), "Popup(Clone)", {0, 0}, {100, 100});
    GameObject* plain = GameObject::Create("Manager(Clone)");
    // Brings the frame count to 1, the number the open line carries.
    FrameLoop::Step(1);
    EXPECT_TRUE(UiTrace::OnInstantiated(popup));
    EXPECT_TRUE(UiTrace::OnInstantiated(popup));  // announced once
    // A name ending in (Clone) is not enough: an object outside a canvas is not reported and gets
    // no line.
    EXPECT_FALSE(UiTrace::OnInstantiated(plain));
    // The close line carries f2, so it is written during the next step and not inside this call.
    GameObject::Destroy(c->GetGameObject());  // the popup goes with its parent
    FrameLoop::Step(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"f1 ui open Popup(Clone)", "f2 ui close Popup(Clone)"}));
    EXPECT_EQ(UiTrace::OpenCount(), 0);
}

TEST_F(UiTest, UiTweensMoveAnchoredPositionAlphaAndColour) {
    Canvas* c = MakeCanvas("Canvas");
    GameObject* o = MakeRect(c->GetGameObject(), "Btn", {10, 20}, {100, 100});
    Image* img = o->AddComponent<Image>();
    auto* group = o->AddComponent<CanvasGroup>();
    auto* rt = o->GetComponent<RectTransform>();
    // The x runs from 10 to 150, so at half time it is 10 + 140 / 2 = 80.
    UiTweens::AnchorPosX(rt, 150, 0.5);
    UiTweens::Alpha(group, 0.0f, 0.5);
    UiTweens::Color(img, {1, 0, 0, 0.5f}, 0.5);
    FrameLoop::Step(15, 1.0 / 60.0);  // half way
    EXPECT_NEAR(rt->GetAnchoredPosition().x, 80, 1e-3f);
    EXPECT_FLOAT_EQ(rt->GetAnchoredPosition().y, 20);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    // Green falls from 1 to 0, while red has the same start and target.
    EXPECT_NEAR(img->color.y, 0.5f, 1e-4f);
    // The other axis may move meanwhile; the x tween leaves it alone.
    rt->SetAnchoredPositionY(-40);
    FrameLoop::Step(15, 1.0 / 60.0);
    // Compared exactly: after 30 frames of 1/60 s the 0.5 s tweens must rest on their targets,
    // without a rounding remainder.
    EXPECT_EQ(rt->GetAnchoredPosition(), glm::vec2(150, -40));
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(img->color, glm::vec4(1, 0, 0, 0.5f));
    // Killing by object reaches UI tweens; a missing target is one log line.
    UiTweens::AnchorPosY(rt, 0, 1.0);
    // The tween was started on the RectTransform but is found through its GameObject. The count is
    // 1 because the three earlier tweens have already finished.
    EXPECT_EQ(Tweens::Kill(o), 1);
    // The cast picks the Graphic overload, as a bare nullptr would not say which one is meant.
    EXPECT_TRUE(UiTweens::Alpha(static_cast<Graphic*>(nullptr), 1.0f, 1.0).IsNull());
    EXPECT_EQ(CountLog("UI tween: no graphic"), 1);
}

}  // namespace
}  // namespace km

/*
 * Drives the event system with hand-made pointer phases, taps and input scripts, and checks which
 * object answers. A press is raycast to the topmost graphic and bubbles up to an object with a
 * handler; the release then clicks if it ends on the same handler. Tests read the outcome from two
 * logs, the button names in the fixture and the hook names in a global list. Positions are screen
 * units on an 800x600 canvas, whose centre is (400, 300).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiQuery.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace km {
namespace {

using test::MakeCanvas;
using test::MakeRect;
using test::Tap;
using test::UiTest;

// Shared by the two listener components below, which have no link to the fixture. SetUp empties it
// so that no test sees the events of an earlier one.
std::vector<std::string> g_events;

// Notes every pointer hook as "<object>.<hook>".
class Listener : public Component {
public:
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }
    void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
    void OnPointerExit(const PointerEvent&) override { Note("exit"); }
    void OnBeginDrag(const PointerEvent&) override { Note("begindrag"); }
    void OnDrag(const PointerEvent& e) override { Note("drag"); }
    void OnEndDrag(const PointerEvent&) override { Note("enddrag"); }

private:
    // Takes the name of the object that holds the component, so the log shows where an event ended
    // up after bubbling and not which graphic was hit.
    void Note(const char* what) { g_events.push_back(GetGameObject()->GetName() + "." + what); }
};

// Handles the click but not the press. A press on it therefore bubbles on to a parent, and the
// press target and the click handler become different objects.
class ClickOnly : public Component {
public:
    void OnPointerClick(const PointerEvent&) override {
        g_events.push_back(GetGameObject()->GetName() + ".click");
    }
};

class PointerTest : public UiTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, because the canvas is created in the state it
        // prepares.
        UiTest::SetUp();
        g_events.clear();
        canvas = MakeCanvas("Canvas");
    }
    // A button with an image and a text label child covering its middle.
    Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 pos) {
        GameObject* b = MakeRect(parent, name, pos, {120, 40});
        b->AddComponent<Image>();
        Button* button = b->AddComponent<Button>();
        // Added after the button's own image and as its child, so the label is hit first in the
        // middle 100x30 units and the image around it.
        GameObject* label = MakeRect(b, "Label", {0, 0}, {100, 30});
        label->AddComponent<Text>()->SetText(name);
        // The name is copied into the listener because the parameter is gone by the time of a
        // click. The shared list also keeps the order of clicks across buttons.
        button->OnClick().Add([this, name] { clicks.push_back(name); });
        return button;
    }
    Canvas* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(PointerTest, TapOnTheLabelClicksTheButton) {
    Button* ok = MakeButton(canvas->GetGameObject(), "Ok", {0, 0});
    // The label is the topmost hit and has no handler: down and click bubble to the button.
    EventSystem::Process(1, PointerPhase::Began, {400, 300});
    EXPECT_TRUE(ok->IsPressed());
    // The press target is the object that took the press, not the label that was hit.
    EXPECT_EQ(EventSystem::GetPressTarget(1), ok->GetGameObject());
    // The release is 5 units right and 2 up from the press, still over the button, so it counts as
    // a click.
    EventSystem::Process(1, PointerPhase::Ended, {405, 302});
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
    EXPECT_FALSE(ok->IsPressed());
    EXPECT_FALSE(EventSystem::IsPointerDown(1));
    // Released somewhere else: no click. Not interactable: no click.
    EventSystem::Process(1, PointerPhase::Began, {400, 300});
    // Nothing lies at (100, 100), so the release finds no click handler to match the press.
    EventSystem::Process(1, PointerPhase::Ended, {100, 100});
    ok->interactable = false;
    Tap({400, 300});
    // A cancelled pointer does not click either.
    ok->interactable = true;
    EventSystem::Process(1, PointerPhase::Began, {400, 300});
    EventSystem::Process(1, PointerPhase::Cancelled, {400, 300});
    // Still the one click from the start: the release elsewhere, the disabled button and the
    // cancelled pointer added none.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PointerTest, ScriptedTapOnACoveredButtonDoesNotReachIt) {
    // Created before the popup, so the popup is the later sibling and lies on top. The popup
    // covers y 200 to 300, which takes in Play (230 to 270) but not Shop (330 to 370).
    GameObject* panel = MakeRect(canvas->GetGameObject(), "Panel", {0, 0}, {400, 300});
    Button* play = MakeButton(panel, "Play", {0, -50});
    Button* shop = MakeButton(panel, "Shop", {0, 50});
    // A popup whose group blocks raycasts covers the play button (the group holds no graphic
    // itself; its dimmer image does).
    GameObject* popup = MakeRect(canvas->GetGameObject(), "Popup", {0, -50}, {300, 100});
    auto* group = popup->AddComponent<CanvasGroup>();
    MakeRect(popup, "Dimmer", {0, 0}, {300, 100})->AddComponent<Image>();

    // Taps by object path through the input script, as the runner's --input plays them.
    auto replay = [](const char* text) {
        auto script = InputScript::Parse(text);
        ASSERT_TRUE(script);
        InputScriptPlayer player(std::move(*script));
        player.SetButtonResolver(UiQuery::ButtonResolver());
        player.AttachToFrameLoop();
        // Six frames leave room for the last script entry, which is at 3.
        FrameLoop::Step(6);
        // A tap that lands on the cover instead of the named button is not a script error; the
        // path was found and the tap was sent.
        EXPECT_FALSE(player.HasError());
        player.DetachFromFrameLoop();
    };
    // The leading slash is optional: both spellings start at the root.
    replay("1 tapbutton Canvas/Panel/Play\n3 tapbutton /Canvas/Panel/Shop\n");
    EXPECT_EQ(clicks, std::vector<std::string>{"Shop"});
    // The dimmer stays visible, but taps now pass through it to the button below.
    group->blocksRaycasts = false;
    replay("1 tapbutton Canvas/Panel/Play\n");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Shop", "Play"}));

    std::string error;
    glm::vec2 at;
    // A failed lookup returns false and explains itself in the error text, so the point must not
    // be used then.
    EXPECT_FALSE(UiQuery::ScreenCenterOfPath("Canvas/Panel/Nope", at, error));
    EXPECT_EQ(error, "no object at path 'Canvas/Panel/Nope'");
    // Same name and parent as the first Shop. The different position does not help, since a path
    // is matched by names.
    MakeButton(panel, "Shop", {100, 0});
    EXPECT_FALSE(UiQuery::ScreenCenterOfPath("Canvas/Panel/Shop", at, error));
    EXPECT_EQ(error, "path 'Canvas/Panel/Shop' is ambiguous (2 objects)");
    auto script = InputScript::Parse("1 tapbutton Canvas/Panel/Shop\n");
    ASSERT_TRUE(script);
    InputScriptPlayer player(std::move(*script));
    player.SetButtonResolver(UiQuery::ButtonResolver());
    player.AttachToFrameLoop();
    FrameLoop::Step(2);
    // The ambiguous path makes the resolver fail inside the player, which stops with an error and
    // exit code 2 instead of picking one of the two buttons.
    EXPECT_TRUE(player.HasError());
    EXPECT_EQ(player.ExitCode(), 2);
    (void)play;
    (void)shop;
}

TEST_F(PointerTest, WaitingTapFindsTheOneUncoveredInteractableButton) {
    GameObject* panel = MakeRect(canvas->GetGameObject(), "Panel", {0, 0}, {400, 300});
    Button* play = MakeButton(panel, "Play", {0, -50});
    Button* shop = MakeButton(panel, "Shop", {0, 50});
    // Puts the parent's name in front, because the two labels could not be told apart by their own
    // name.
    auto names = [](const std::vector<GameObject*>& found) {
        std::vector<std::string> out;
        for (GameObject* o : found)
            out.push_back(o->GetTransform().GetParent()->GetGameObject()->GetName() + "/" + o->GetName());
        return out;
    };
    // A '*' stands for no object as well as for several.
    EXPECT_EQ(names(UiQuery::FindAllByPattern("*/Canvas/Panel/Play")),
              std::vector<std::string>{"Panel/Play"});
    EXPECT_EQ(names(UiQuery::FindAllByPattern("Canvas/*/Play")), std::vector<std::string>{"Panel/Play"});
    // The labels sit at Canvas/Panel/Play and Canvas/Panel/Shop, three levels above them for two
    // stars, so one star can take up more than one level.
    EXPECT_EQ(names(UiQuery::FindAllByPattern("*/*/Label")),
              (std::vector<std::string>{"Play/Label", "Shop/Label"}));
    EXPECT_TRUE(UiQuery::FindAllByPattern("*/Nope").empty());
    // Panel lies under the canvas, yet a pattern that ends in a star finds nothing.
    EXPECT_TRUE(UiQuery::FindAllByPattern("Canvas/*").empty());

    EXPECT_TRUE(UiQuery::TappableButtonCenter("*/Play").has_value());
    EXPECT_FALSE(UiQuery::TappableButtonCenter("*/Label").has_value());  // not buttons
    // Two that fit wait; one of them inactive or not interactable leaves the other.
    Button* second = MakeButton(canvas->GetGameObject(), "Shop", {150, 120});
    EXPECT_FALSE(UiQuery::TappableButtonCenter("*/Shop").has_value());
    second->interactable = false;
    EXPECT_TRUE(UiQuery::TappableButtonCenter("*/Shop").has_value());
    second->interactable = true;
    second->GetGameObject()->SetActive(false);
    EXPECT_TRUE(UiQuery::TappableButtonCenter("*/Shop").has_value());

    // A covered button is waited for: the tap goes off in the frame the cover goes away.
    GameObject* popup = MakeRect(canvas->GetGameObject(), "Popup", {0, -50}, {300, 100});
    MakeRect(popup, "Dimmer", {0, 0}, {300, 100})->AddComponent<Image>();
    // The button is still there and interactable; the dimmer over its centre alone rules it out.
    EXPECT_FALSE(UiQuery::TappableButtonCenter("*/Play").has_value());
    auto script = InputScript::Parse("1 tapwait */Panel/Play\n");
    ASSERT_TRUE(script);
    InputScriptPlayer player(std::move(*script));
    // A wait resolver returns no point while there is nothing to tap, and the player then tries
    // again, unlike the button resolver, whose failure is an error.
    player.SetWaitResolver(UiQuery::TappableButtonResolver());
    player.AttachToFrameLoop();
    // Counts on the frame counter starting at 0 in each test, so that frame 10 is the first one
    // after the nine steps below.
    FrameSystems::Add(FramePhase::Animation, "uncover", [&] {
        if (Time::FrameCount() == 10) popup->SetActive(false);
    });
    FrameLoop::Step(9);
    EXPECT_TRUE(clicks.empty());
    // Frames 10 to 12: the cover goes in the first, and the others leave time for the tap to be
    // completed.
    FrameLoop::Step(3);
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    EXPECT_TRUE(player.IsDone());
    // Nine frames of waiting must not have been counted as a failure.
    EXPECT_FALSE(player.HasError());
    (void)play;
    (void)shop;
}

TEST_F(PointerTest, EventSequenceWithDragThreshold) {
    GameObject* area = MakeRect(canvas->GetGameObject(), "Area", {0, 0}, {400, 400});
    area->AddComponent<Image>();
    area->AddComponent<Listener>();
    GameObject* inner = MakeRect(area, "Inner", {0, 0}, {100, 100});
    inner->AddComponent<Image>();
    inner->AddComponent<ClickOnly>();
    // Set explicitly, because the moves below are chosen to fall just under and just over 10
    // units.
    EventSystem::SetDragThreshold(10);

    // Moves under the threshold keep the click.
    EventSystem::Process(1, PointerPhase::Began, {400, 300});
    // 6 right and 6 up is a distance of about 8.5, under the threshold, so no drag event may
    // appear.
    EventSystem::Process(1, PointerPhase::Moved, {406, 306});
    EventSystem::Process(1, PointerPhase::Ended, {406, 306});
    // Inner is the object hit, but it has no enter, down or up hook, so these reach Area. The exit
    // comes with the release, as a lifted pointer is no longer over anything.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Area.enter", "Area.down", "Area.up", "Area.exit"}));
    // The press went to Area (down handler), the release's click handler is Inner: no click.
    g_events.clear();

    // Over the threshold the drag begins; press and drag are the same object, so the release
    // over it still clicks.
    EventSystem::Process(1, PointerPhase::Began, {300, 300});
    EventSystem::Process(1, PointerPhase::Moved, {305, 300});
    // Distance is counted from the press: this move is 7 units long, but 12 from (300, 300). It
    // begins the drag and also delivers the first drag event.
    EventSystem::Process(1, PointerPhase::Moved, {312, 300});
    EXPECT_TRUE(EventSystem::IsDragging(1));
    EventSystem::Process(1, PointerPhase::Moved, {320, 300});
    EventSystem::Process(1, PointerPhase::Ended, {320, 300});
    // The point (300, 300) is outside Inner, which starts at x 350, so Area takes both press and
    // click. On release the order is up, click, end of drag, exit.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"Area.enter", "Area.down", "Area.begindrag", "Area.drag", "Area.drag",
                                        "Area.up", "Area.click", "Area.enddrag", "Area.exit"}));
    g_events.clear();
    // Leaving the area sends exit while still held; two pointers are independent.
    EventSystem::Process(1, PointerPhase::Began, {300, 300});
    // This point is outside Area, so the second pointer adds nothing to the log, and lifting it
    // must not end the first one's press.
    EventSystem::Process(2, PointerPhase::Began, {50, 50});
    EventSystem::Process(1, PointerPhase::Moved, {700, 300});
    EventSystem::Process(2, PointerPhase::Ended, {50, 50});
    EventSystem::Process(1, PointerPhase::Ended, {700, 300});
    // The move to x 700 leaves Area (200 to 600), so the exit precedes the drag events. Up and end
    // of drag still go to the object that was pressed, without a click or a second exit.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Area.enter", "Area.down", "Area.exit", "Area.begindrag",
                                                  "Area.drag", "Area.up", "Area.enddrag"}));
}

TEST_F(PointerTest, ClickHandlerMayDestroyThePanel) {
    GameObject* panel = MakeRect(canvas->GetGameObject(), "Panel", {0, 0}, {400, 300});
    Button* close = MakeButton(panel, "Close", {0, 0});
    int later = 0;
    // Destroys the button's parent in the middle of its own click, so the event must get through
    // its listeners without relying on the panel being alive.
    close->OnClick().Add([panel] { GameObject::Destroy(panel); });
    close->OnClick().Add([&later] { ++later; });
    Tap({400, 300});
    // The listener after the destroying one still ran.
    EXPECT_EQ(later, 1);
    // The object counts as dead at once, before a frame has passed.
    EXPECT_FALSE(panel->IsAlive());
    // Lets the frame loop finish the destruction before the same spot is tapped again.
    FrameLoop::Step(1);
    Tap({400, 300});  // nothing left to hit
    EXPECT_EQ(later, 1);
}

TEST_F(PointerTest, DraggingAButtonInAScrollRectScrollsInsteadOfClicking) {
    GameObject* view = MakeRect(canvas->GetGameObject(), "View", {0, 0}, {300, 200});
    view->AddComponent<Image>();
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = MakeRect(view, "Content", {0, 0}, {900, 200});
    scroll->content = content->GetComponent<RectTransform>()->GetHandleAs<RectTransform>();
    scroll->vertical = false;
    // Without bounds the content stays exactly where the drag put it, so the offset can be checked
    // as a plain number.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    MakeButton(content, "Item", {0, 0});
    EventSystem::Process(1, PointerPhase::Began, {400, 300});
    // This 20 unit move turns the press into a drag. The button has no use for it, so it goes up
    // to the scroll rect.
    EventSystem::Process(1, PointerPhase::Moved, {380, 300});
    // From 380 to 350 is 30 units, so the content ends at -30 and not at the -50 counted from the
    // press. The 10 units upward are dropped because vertical scrolling is off.
    EventSystem::Process(1, PointerPhase::Moved, {350, 310});
    EventSystem::Process(1, PointerPhase::Ended, {350, 310});
    // Press and drag belong to different objects here, and that is what loses the click; an object
    // that handles both keeps it.
    EXPECT_TRUE(clicks.empty());
    // The content followed the pointer from where the drag began (x only).
    EXPECT_NEAR(content->GetComponent<RectTransform>()->GetAnchoredPosition().x, -30.0f, 1e-3f);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->GetAnchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(PointerTest, ToggleAndSliderFollowThePointer) {
    GameObject* t = MakeRect(canvas->GetGameObject(), "Sound", {0, 100}, {40, 40});
    t->AddComponent<Image>();
    GameObject* check = MakeRect(t, "Check", {0, 0}, {20, 20});
    Image* mark = check->AddComponent<Image>();
    // Keeps the check mark out of the raycast, so a tap in the middle lands on the toggle's own
    // image.
    mark->raycastTarget = false;
    Toggle* toggle = t->AddComponent<Toggle>();
    toggle->graphic = mark->GetHandleAs<Graphic>();
    std::vector<bool> seen;
    toggle->OnValueChanged().Add([&](bool on) { seen.push_back(on); });
    Tap({400, 400});
    Tap({400, 400});
    // The toggle starts on, so the first tap reports false and the second true.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    toggle->SetIsOnWithoutNotify(false);
    // The silent setter must still hide the mark; it only leaves out the listeners.
    EXPECT_FALSE(mark->IsEnabled());
    EXPECT_EQ(seen.size(), 2u);

    GameObject* s = MakeRect(canvas->GetGameObject(), "Volume", {0, -100}, {200, 20});
    s->AddComponent<Image>();
    // Has no size of its own, so the anchors the slider sets alone decide how far it reaches.
    GameObject* fill = MakeRect(s, "Fill", {0, 0}, {0, 0});
    Slider* slider = s->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>()->GetHandleAs<RectTransform>();
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->OnValueChanged().Add([&](float v) { values.push_back(v); });
    // The slider spans x 300 to 500, so 50 / 200 of the range 0 to 10 is 2.5 before rounding.
    EventSystem::Process(1, PointerPhase::Began, {300 + 50, 200});  // a quarter along
    EventSystem::Process(1, PointerPhase::Moved, {300 + 190, 200});
    EventSystem::Process(1, PointerPhase::Moved, {900, 200});  // beyond the end: clamped
    EventSystem::Process(1, PointerPhase::Ended, {900, 200});
    // 2.5 gives 3 and not 2, so a half goes up and not to the nearest even number.
    EXPECT_EQ(values, (std::vector<float>{3, 10}));  // 2.5 and 9.5 rounded; the clamped end changes nothing
    // The fill's right anchor is the value as a share of the range: 10 of 10 is 1.
    EXPECT_EQ(fill->GetComponent<RectTransform>()->GetAnchorMax(), glm::vec2(1, 1));
    slider->SetValue(-4);
    EXPECT_EQ(slider->GetValue(), 0.0f);
}

TEST_F(PointerTest, PersistentBindingsRunBeforeListeners) {
    Button* b = MakeButton(canvas->GetGameObject(), "Go", {0, 0});
    std::vector<std::string> order;
    // Added before the bindings, so the order checked at the end cannot come from the order of
    // adding.
    b->OnClick().Add([&] { order.push_back("listener"); });
    GameObject* target = GameObject::Create("Target");
    b->bindings.push_back({target->GetHandle(), {}, "SetActive", false});
    GameObject* gone = GameObject::Create("Gone");
    b->bindings.push_back({gone->GetHandle(), {}, "SetActive", true});
    // Leaves a binding whose handle no longer leads to a live object.
    GameObject::Destroy(gone);
    b->Press();
    // Two bindings but one log line, and a press without an invoker goes on to the listeners.
    EXPECT_EQ(CountLog("no invoker for the binding 'SetActive'"), 1);  // the dead target is skipped
    // Uses the target without a null check, which holds because bindings with a dead target never
    // get this far.
    PersistentBindings::SetInvoker([&](const PersistentBinding& pb) {
        order.push_back(pb.targetObject.Get()->GetName() + "." + pb.operation + "(" +
                        (std::get<bool>(pb.argument) ? "true" : "false") + ")");
        return true;
    });
    // The press above has already run the listener once, so its entry is removed before the tap.
    order.clear();
    Tap({400, 300});
    EXPECT_EQ(order, (std::vector<std::string>{"Target.SetActive(false)", "listener"}));
}

}  // namespace
}  // namespace km

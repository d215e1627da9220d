// The small pointer widgets: the event listeners, the pressed-state overlay, the enter hook, the
// touch catchers, the weapon picture and the dollar count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/GameMainMenu.h"
#include "src/ui/UiStateFixture.h"
#include "ui/widgets/BtnEnterEvent.h"
#include "ui/widgets/ButtonTouchHandler.h"
#include "ui/widgets/EmptyGraphic.h"
#include "ui/widgets/EventListener.h"
#include "ui/widgets/GoldSetter.h"
#include "ui/widgets/ShopWeaponUI.h"
#include "ui/widgets/UIEventListener.h"

namespace uitest {
namespace {

using km::GameObject;

// A rectangle under `parent` centred on the screen (800x600), 200x100.
GameObject* Rect(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    // On the 800x600 screen this covers x 300 to 500 and y 250 to 350. TapCentre() hits it, and a
    // point such as (10, 10) lies outside.
    o->AddComponent<km::RectTransform>()->SetSizeDelta({200.0f, 100.0f});
    return o;
}

GameObject* Canvas() {
    GameObject* root = GameObject::Create("Canvas");
    // Tests refresh the canvas again after adding their graphics, before the taps whose results
    // they check.
    root->AddComponent<km::Canvas>()->Refresh();
    return root;
}

void TapCentre() {
    // Both phases carry pointer id 1 and the same position, so the event system sees one press and
    // release on the same object, which makes a click.
    km::EventSystem::Process(1, km::PointerPhase::Began, {400.0f, 300.0f});
    km::EventSystem::Process(1, km::PointerPhase::Ended, {400.0f, 300.0f});
}

TEST_F(UiStateTest, TheListenerIsAddedOnceAndPassesItsObjectToTheCallbacks) {
    GameObject* canvas = Canvas();
    GameObject* panel = Rect(canvas, "Panel");
    panel->AddComponent<km::Image>();
    EventListener* listener = EventListener::Get(panel);
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(EventListener::Get(panel), listener);
    std::vector<EventListener*> all;
    // Equal pointers alone would not rule out a spare component, so the listeners on the panel are
    // counted as well.
    panel->GetComponents(all);
    EXPECT_EQ(all.size(), 1u);

    TapCentre();  // no callbacks yet: nothing happens

    std::vector<std::string> calls;
    auto record = [&calls](const char* what) {
        // `what` is captured by value because the returned callback outlives the call that made
        // it; `calls` is shared by reference so that all callbacks fill one list in the order they
        // run.
        return [&calls, what](GameObject* go, const km::PointerEvent& e) {
            calls.push_back(std::string(what) + " " + go->GetName() + " " +
                            std::to_string(static_cast<int>(e.position.x)));
        };
    };
    listener->onDown = record("down");
    listener->onUp = record("up");
    listener->onClick = record("click");
    canvas->GetComponent<km::Canvas>()->Refresh();
    TapCentre();
    // A tap raises the click last, after the release. The 400 is the tap's x position and shows
    // that the event data reaches the callback with the object.
    EXPECT_EQ(calls, (std::vector<std::string>{"down Panel 400", "up Panel 400", "click Panel 400"}));
}

// The tarvo listener: one per object, any number of handlers per event, a detached one no more.
TEST_F(UiStateTest, TheTarvoListenerRaisesEachAttachedHandler) {
    GameObject* canvas = Canvas();
    GameObject* panel = Rect(canvas, "Panel");
    panel->AddComponent<km::Image>();
    tarvo::UIEventListener* listener = tarvo::UIEventListener::Get(panel);
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(tarvo::UIEventListener::Get(panel), listener);
    // A null object is answered with null; no listener is made.
    EXPECT_EQ(tarvo::UIEventListener::Get(nullptr), nullptr);
    canvas->GetComponent<km::Canvas>()->Refresh();
    TapCentre();  // no handlers: nothing happens

    std::vector<std::string> calls;
    auto record = [&calls](const char* what) {
        return [&calls, what](GameObject* go) { calls.push_back(std::string(what) + " " + go->GetName()); };
    };
    listener->OnClick.Add(record("click1"));
    // The token is the handle for detaching this one handler later; the lambda itself could not be
    // compared.
    const km::CallbackToken second = listener->OnClick.Add(record("click2"));
    listener->OnPressDown.Add(record("down"));
    listener->OnPressUp.Add(record("up"));
    TapCentre();
    // Handlers of one event run in the order they were added, so click1 comes before click2.
    EXPECT_EQ(calls, (std::vector<std::string>{"down Panel", "up Panel", "click1 Panel", "click2 Panel"}));

    calls.clear();
    // Takes out the second click handler only. The first one and the press handlers must go on
    // working.
    listener->OnClick.Remove(second);
    TapCentre();
    EXPECT_EQ(calls, (std::vector<std::string>{"down Panel", "up Panel", "click1 Panel"}));
}

// The pressed-state overlay shows while the finger is down, also when it leaves before lifting.
TEST_F(UiStateTest, TheTouchHandlerShowsItsOverlayWhilePressed) {
    GameObject* canvas = Canvas();
    GameObject* button = Rect(canvas, "leftBtn");
    button->AddComponent<km::Image>();
    button->AddComponent<km::Button>();
    GameObject* overlay = Rect(button, "pressed");
    // Starts hidden, so the active state seen after the press can only come from the handler.
    overlay->SetActive(false);
    button->AddComponent<ButtonTouchHandler>()->go = overlay->GetHandle();
    canvas->GetComponent<km::Canvas>()->Refresh();

    km::EventSystem::Process(1, km::PointerPhase::Began, {400.0f, 300.0f});
    EXPECT_TRUE(overlay->IsActiveSelf());
    // Far outside the button. Leaving it does not count as a release, so the overlay stays.
    km::EventSystem::Process(1, km::PointerPhase::Moved, {10.0f, 10.0f});
    EXPECT_TRUE(overlay->IsActiveSelf());
    // The finger lifts outside the button and the overlay still goes: the release reaches the
    // object that was pressed, not the one under the finger.
    km::EventSystem::Process(1, km::PointerPhase::Ended, {10.0f, 10.0f});
    EXPECT_FALSE(overlay->IsActiveSelf());

    // Without an overlay a press does nothing.
    button->GetComponent<ButtonTouchHandler>()->go = {};
    TapCentre();
    EXPECT_FALSE(overlay->IsActiveSelf());
}

// The enter hook hands the press to the menu's enter control, whose OnEnter does nothing; the
// hook is callable through its document operation, with or without a control.
TEST_F(UiStateTest, TheEnterHookReachesTheEnterControl) {
    GameObject* obj = GameObject::Create("BtnEnter");
    auto* hook = obj->AddComponent<BtnEnterEvent>();
    // No control is assigned yet. The operation must still be found by its name and run without
    // one.
    EXPECT_TRUE(km::ComponentRegistry::Invoke(*hook, "OnBtnEnter"));
    hook->gameEnterCtrl = obj->AddComponent<GameEnterCtrl>()->GetHandleAs<GameEnterCtrl>();
    EXPECT_TRUE(km::ComponentRegistry::Invoke(*hook, "OnBtnEnter"));
    EXPECT_TRUE(obj->IsActiveSelf());
}

// A touch catcher laid over a button keeps the tap from it.
TEST_F(UiStateTest, AnEmptyGraphicOverAButtonTakesTheTap) {
    struct Case {
        const char* cover;
        // Clicks that the button should have counted after one tap.
        int clicks;
    };
    // The case without a cover shows that the tap does reach the button, so the 0 of the other two
    // is the cover's doing.
    for (Case c : {Case{"none", 1}, Case{"EmptyGraphic", 0}, Case{"NoDrawingRayCast", 0}}) {
        SCOPED_TRACE(c.cover);
        GameObject* canvas = Canvas();
        GameObject* buttonObj = Rect(canvas, "Button");
        buttonObj->AddComponent<km::Image>();
        auto* button = buttonObj->AddComponent<km::Button>();
        const std::string cover = c.cover;
        // The cover has the button's size and is added after it under the same canvas, so it lies
        // on top and is hit first.
        if (cover == "EmptyGraphic") Rect(canvas, "Cover")->AddComponent<EmptyGraphic>();
        if (cover == "NoDrawingRayCast") Rect(canvas, "Cover")->AddComponent<tarvo::NoDrawingRayCast>();
        canvas->GetComponent<km::Canvas>()->Refresh();
        TapCentre();
        EXPECT_EQ(button->ClickCount(), c.clicks);
        // A canvas left over from this case would still lie under the centre and could take the
        // next case's tap. The frame lets the removal finish.
        GameObject::Destroy(canvas);
        Step(1);
    }
}

TEST_F(UiStateTest, AnUnknownWeaponLeavesThePictureAsItWas) {
    // Kept in a variable so that the picture's sprite can be compared with this very one.
    const auto sprite81 = km::Sprite::Make("Weapon_81", {128.0f, 64.0f});
    struct Case {
        const char* what;
        bool shown;
        const char* id;
        bool nativeSize;
        bool shownAfter;
        glm::vec2 size;
    };
    // Id 94 is not among the sprites 61 and 81, so visibility and size stay as they were. Id 81
    // shows the object, which keeps its 200x100 unless nativeSize asks for the sprite's own
    // 128x64.
    for (Case c : {Case{"hidden, unknown id", false, "94", false, false, {200, 100}},
                   Case{"shown, unknown id", true, "94", false, true, {200, 100}},
                   Case{"hidden, known id", false, "81", false, true, {200, 100}},
                   Case{"native size", false, "81", true, true, {128, 64}}}) {
        SCOPED_TRACE(c.what);
        GameObject* canvas = Canvas();
        GameObject* obj = Rect(canvas, "Weapon");
        auto* image = obj->AddComponent<km::Image>();
        auto* ui = obj->AddComponent<corvane::ShopWeaponUI>();
        ui->image = image->GetHandleAs<km::Image>();
        // The wanted sprite is second in the list and differs in size from the first, so taking
        // the first entry instead of matching the id would fail.
        ui->weaponSprites = {{"61", km::Sprite::Make("Weapon_61", {32.0f, 32.0f})}, {"81", sprite81}};
        ui->nativeSize = c.nativeSize;
        obj->SetActive(c.shown);
        ui->CreatModle(c.id);
        EXPECT_EQ(obj->IsActiveSelf(), c.shownAfter);
        // Checks both directions: id 81 must set its sprite, and the unknown id must not.
        EXPECT_EQ(image->GetSprite() == sprite81, std::string(c.id) == "81");
        EXPECT_EQ(obj->GetComponent<km::RectTransform>()->GetSizeDelta(), c.size);
        GameObject::Destroy(canvas);
    }
}

TEST_F(UiStateTest, TheGoldCountShowsThousandsWithKWhenEnabled) {
    Publish();
    corvane::Player& player = corvane::Player::instance();
    player.SetDollars(1250000);
    GameObject* obj = GameObject::Create("Gold");
    // Switched off while it is put together, so that the setter is not enabled before textGold is
    // assigned.
    obj->SetActive(false);
    auto* text = obj->AddComponent<km::Text>();
    obj->AddComponent<GoldSetter>()->textGold = text->GetHandleAs<km::Text>();
    obj->SetActive(true);
    // 1250000 / 1000 = 1250, written with a K.
    EXPECT_EQ(text->GetText(), "1250K");

    player.SetDollars(999);
    EXPECT_EQ(text->GetText(), "1250K") << "read when enabled";
    // Changing the dollars does not refresh the text by itself; switching the object off and on
    // makes the setter read them again. 999 is below a thousand and appears without the K.
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_EQ(text->GetText(), "999");
}

}  // namespace
}  // namespace uitest

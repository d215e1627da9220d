/*
 * Asks for the graphics under a screen point and compares their names, topmost first. One test
 * stacks several canvases to fix the order of the hits, one switches off single conditions to see
 * which graphics drop out, and one looks up the sprite's alpha at the point. The scene is changed
 * between queries without stepping a frame, so each query has to work from the current state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace km {
namespace {

using test::MakeCanvas;
using test::MakeRect;
using test::Tap;
using test::UiTest;

GameObject* MakeImage(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    GameObject* o = test::MakeRect(parent, name, pos, size);
    o->AddComponent<Image>();
    return o;
}

// Keeps the order of the hits, which is what these tests compare; an empty list means that nothing
// was hit.
std::vector<std::string> HitNames(glm::vec2 at) {
    std::vector<UiRaycastHit> hits;
    UiRaycast::RaycastAll(at, hits);
    std::vector<std::string> names;
    for (auto& h : hits)
        names.push_back(h.object.Get()->GetName());
    return names;
}

using Names = std::vector<std::string>;

TEST_F(UiTest, RaycastOrderIsTopmostFirst) {
    // Two overlay canvases and a camera canvas, all covering the screen centre.
    GameObject* camObj = GameObject::Create("UICamera");
    Camera* cam = camObj->AddComponent<Camera>();
    // Sort order 50 is higher than that of the other canvases here, yet this one must come last
    // because a camera draws it.
    Canvas* world = MakeCanvas("CamCanvas", 50);
    world->renderMode = RenderMode::ScreenSpaceCamera;
    world->worldCamera = cam->GetHandleAs<Camera>();
    MakeImage(world->GetGameObject(), "CamBack", {0, 0}, {200, 200});

    Canvas* low = MakeCanvas("Low", 0);
    GameObject* panel = MakeImage(low->GetGameObject(), "Panel", {0, 0}, {400, 400});
    GameObject* first = MakeImage(panel, "First", {0, 0}, {100, 100});
    MakeImage(first, "FirstChild", {0, 0}, {20, 20});
    MakeImage(panel, "Second", {0, 0}, {100, 100});
    GameObject* label = MakeRect(panel, "Label", {0, 0}, {50, 50});
    label->AddComponent<Text>()->SetText("hi");

    Canvas* high = MakeCanvas("High", 5);
    MakeImage(high->GetGameObject(), "Popup", {150, 0}, {100, 100});
    // A sub-canvas of the low canvas that sorts on its own above everything.
    GameObject* badge = MakeImage(panel, "Badge", {-150, 0}, {60, 60});
    // Takes the badge out of the order of the low canvas: with 9 it lies above High (5), although
    // its parent panel lies below.
    Canvas* sub = badge->AddComponent<Canvas>();
    sub->overrideSorting = true;
    sub->sortOrder = 9;

    // Children before parents, later siblings before earlier, camera canvases under overlays
    // whatever their sort order.
    EXPECT_EQ(HitNames({400, 300}), (Names{"Label", "Second", "FirstChild", "First", "Panel", "CamBack"}));
    // x 550 is inside Popup (500 to 600) and Panel (200 to 600), but outside CamBack (300 to 500).
    EXPECT_EQ(HitNames({550, 300}), (Names{"Popup", "Panel"}));
    EXPECT_EQ(HitNames({250, 300}), (Names{"Badge", "Panel"}));
    // Now below the 0 of the low canvas, so the two hits swap places in the next query.
    high->sortOrder = -1;
    EXPECT_EQ(HitNames({550, 300}), (Names{"Panel", "Popup"}));
    // Equal sort orders: the canvas enabled later is on top.
    high->sortOrder = 0;
    EXPECT_EQ(HitNames({550, 300}), (Names{"Popup", "Panel"}));
    EXPECT_EQ(HitNames({10, 10}), Names{});
}

TEST_F(UiTest, RaycastSkipsWhatCannotBeHit) {
    Canvas* c = MakeCanvas("Canvas");
    GameObject* back = MakeImage(c->GetGameObject(), "Back", {0, 0}, {400, 400});
    GameObject* notTarget = MakeImage(c->GetGameObject(), "Deco", {0, 0}, {100, 100});
    // Deco, Off and Hidden cover the same centre and each fail for a different reason: no raycast
    // target, a disabled component, an inactive object.
    notTarget->GetComponent<Image>()->raycastTarget = false;
    GameObject* off = MakeImage(c->GetGameObject(), "Off", {0, 0}, {100, 100});
    off->GetComponent<Image>()->SetEnabled(false);
    GameObject* hidden = MakeImage(c->GetGameObject(), "Hidden", {0, 0}, {100, 100});
    hidden->SetActive(false);
    GameObject* group = MakeRect(c->GetGameObject(), "Group", {0, 0}, {100, 100});
    auto* cg = group->AddComponent<CanvasGroup>();
    MakeImage(group, "InGroup", {0, 0}, {100, 100});
    GameObject* faded = MakeImage(c->GetGameObject(), "Faded", {0, 0}, {100, 100});
    faded->GetComponent<Image>()->color.w = 0.0f;  // transparent graphics are still hit

    EXPECT_EQ(HitNames({400, 300}), (Names{"Faded", "InGroup", "Back"}));
    // The group has no graphic itself; its flag takes the images below it out of the raycast.
    cg->blocksRaycasts = false;
    EXPECT_EQ(HitNames({400, 300}), (Names{"Faded", "Back"}));
    // A group below that ignores its parents blocks again.
    GameObject* inner = group->GetTransform().GetChild(0)->GetGameObject();
    auto* own = inner->AddComponent<CanvasGroup>();
    // Cuts the link to the outer group, whose flag is still off, so the inner group's own setting
    // counts.
    own->ignoreParentGroups = true;
    EXPECT_EQ(HitNames({400, 300}), (Names{"Faded", "InGroup", "Back"}));
    // A disabled group has no say, so InGroup can be hit even though the outer flag still refuses
    // raycasts.
    cg->SetEnabled(false);
    own->SetEnabled(false);
    // The edges are inside; just outside is not.
    EXPECT_EQ(HitNames({400 + 50, 300 + 50}), (Names{"Faded", "InGroup", "Back"}));
    EXPECT_EQ(HitNames({400 + 51, 300}), (Names{"Back"}));
    // Switching off the canvas removes its graphics from the raycast although they are still
    // enabled.
    c->SetEnabled(false);
    EXPECT_EQ(HitNames({400, 300}), Names{});
    (void)back;
}

TEST_F(UiTest, AlphaThresholdTestsTheSpriteAlpha) {
    Canvas* c = MakeCanvas("Canvas");
    GameObject* o = MakeImage(c->GetGameObject(), "Round", {0, 0}, {100, 100});
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "half";
    sprite->size = {2, 1};
    sprite->alphaWidth = 2;
    sprite->alphaHeight = 1;
    // One alpha value per column, left to right, for a table of 2x1.
    sprite->alpha = {0, 255};  // left half transparent
    Image* img = o->GetComponent<Image>();
    img->SetSprite(sprite);
    // Without a threshold the sprite's alpha is not looked at, so the transparent half is hit too.
    EXPECT_EQ(HitNames({370, 300}), Names{"Round"});
    img->alphaHitTestMinimumThreshold = 0.5f;
    // The image spans x 350 to 450. 370 is 0.2 of the way across and falls in the first column
    // with alpha 0; 430 is at 0.8 and falls in the second with 255.
    EXPECT_EQ(HitNames({370, 300}), Names{});
    EXPECT_EQ(HitNames({430, 300}), Names{"Round"});
    img->SetNativeSize();
    EXPECT_EQ(o->GetComponent<RectTransform>()->GetSize(), glm::vec2(2, 1));
}

}  // namespace
}  // namespace km

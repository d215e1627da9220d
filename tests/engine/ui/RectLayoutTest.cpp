/*
 * Works out by hand where rectangles must end up and compares that with the transforms. The first
 * tests cover canvas scale, anchors, pivots and the way between screen and local points, for
 * overlay and camera canvases; the later ones cover the layout groups. The canvas is 800x600 with
 * y pointing up, and expected values are written as sums so that the parts can be followed. Most
 * results are read straight after a change, while some need a canvas refresh or a frame first.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectUtility.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace km {
namespace {

using test::MakeCanvas;
using test::MakeRect;
using test::Tap;
using test::UiTest;

void ExpectVec(glm::vec2 a, glm::vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST_F(UiTest, OverlayCanvasWorldUnitsArePixels) {
    Canvas* c = MakeCanvas("Canvas");
    GameObject* panel = MakeRect(c->GetGameObject(), "Panel", {100, 50}, {200, 100});
    auto* rt = panel->GetComponent<RectTransform>();
    // Corners run clockwise from the lower left: 0 is lower left, 1 upper left, 2 upper right.
    auto corners = rt->GetWorldCorners();
    ExpectVec(corners[0], {400 + 100 - 100, 300 + 50 - 50});
    ExpectVec(corners[2], {400 + 100 + 100, 300 + 50 + 50});
    ExpectVec(RectUtility::ScreenCenter(*rt), {500, 350});

    // A scaler matching a 400x300 reference doubles everything on the 800x600 screen.
    auto* scaler = c->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {400, 300};
    // Applies the scaler now instead of waiting for a frame, so the sizes below already use the
    // factor 2.
    c->Refresh();
    ExpectVec(c->GetGameObject()->GetComponent<RectTransform>()->GetSize(), {400, 300});
    ExpectVec(RectUtility::ScreenCenter(*rt), {400 + 200, 300 + 100});
    glm::vec2 local;
    // The point is 20 right and 10 below the panel's centre on the screen. Divided by the scale of
    // 2 that is (10, -5) in the panel's own units.
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPoint(*rt, {600 + 20, 400 - 10}, nullptr, local));
    ExpectVec(local, {10, -5});
}

TEST_F(UiTest, AnchorsPivotAndStretchKeepAnchoredPositions) {
    Canvas* c = MakeCanvas("Canvas");
    GameObject* panel = MakeRect(c->GetGameObject(), "Panel", {0, 0}, {400, 200});
    auto* prt = panel->GetComponent<RectTransform>();
    // Pinned to the top-left corner, pivot at its own top-left.
    GameObject* corner = MakeRect(panel, "Corner", {0, 0}, {50, 20});
    auto* crt = corner->GetComponent<RectTransform>();
    crt->SetAnchors({0, 1}, {0, 1});
    // With the pivot in the corner, the anchored position is the offset between the two top-left
    // corners.
    crt->SetPivot({0, 1});
    crt->SetAnchoredPosition({10, -5});
    ExpectVec(glm::vec2(crt->GetWorldCorners()[1]), {200 + 10, 400 - 5});
    // Stretched across the panel with 8 units free at each side.
    GameObject* bar = MakeRect(panel, "Bar", {0, 0}, {0, 0});
    auto* brt = bar->GetComponent<RectTransform>();
    brt->SetAnchors({0, 0}, {1, 0});
    // On a stretched axis the size delta is added to the distance between the anchors: 400 - 16 =
    // 384. Height has no stretch, so 30 is the height itself.
    brt->SetSizeDelta({-16, 30});
    ExpectVec(brt->GetSize(), {384, 30});

    // Growing the panel keeps both anchored positions; the bar grows with it.
    prt->SetSizeDelta({600, 300});
    ExpectVec(crt->GetAnchoredPosition(), {10, -5});
    ExpectVec(glm::vec2(crt->GetWorldCorners()[1]), {100 + 10, 450 - 5});
    ExpectVec(brt->GetSize(), {584, 30});
    // The bar's pivot is in its middle and sits on the panel's lower edge, so half its height, 15
    // units, hangs below.
    ExpectVec(glm::vec2(brt->GetWorldCorners()[0]), {100 + 8, 150 - 15});

    // Re-parenting with the world pose kept gives a new anchored position for the same place.
    glm::vec3 before = corner->GetTransform().GetPosition();
    corner->GetTransform().SetParent(&c->GetTransform(), true);
    EXPECT_NEAR(corner->GetTransform().GetPosition().x, before.x, 1e-3f);
    // The corner stays at (110, 445). Its anchor is now the canvas's top-left corner at (0, 600),
    // which gives (110, -155).
    ExpectVec(crt->GetAnchoredPosition(), {110 - 400 + 400, 445 - 600});
}

TEST_F(UiTest, CameraCanvasShowsPointsAtTheirOverlayPixels) {
    GameObject* camObj = GameObject::Create("UICamera");
    // Away from the origin, so the test fails if the canvas does not follow its camera.
    camObj->GetTransform().SetPosition({5, -3, 2});
    Camera* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 40.0f;
    Canvas* c = MakeCanvas("Hud");
    c->renderMode = RenderMode::ScreenSpaceCamera;
    c->worldCamera = cam->GetHandleAs<Camera>();
    c->planeDistance = 50.0f;
    // Places and scales the canvas in front of the camera before points on it are projected.
    c->Refresh();
    GameObject* mark = MakeRect(c->GetGameObject(), "Mark", {-120, 80}, {40, 40});
    auto* rt = mark->GetComponent<RectTransform>();
    // A wider tolerance, since the point goes through the camera's projection and back.
    ExpectVec(RectUtility::ScreenCenter(*rt), {400 - 120, 300 + 80}, 1e-2f);
    glm::vec2 local;
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPoint(*rt, {400 - 120 + 15, 300 + 80 - 7}, cam, local));
    ExpectVec(local, {15, -7}, 1e-2f);
    // The mark is 40 wide around x 280, so 19 units to the side is inside and 21 is outside.
    EXPECT_TRUE(RectUtility::RectangleContainsScreenPoint(*rt, {280 + 19, 380}, cam));
    EXPECT_FALSE(RectUtility::RectangleContainsScreenPoint(*rt, {280 + 21, 380}, cam));
}

// One row of the table below. Expected positions count to the right and downward, against the
// upward y of the canvas.
struct LayoutCase {
    const char* name;
    int kind;  // 0 horizontal, 1 vertical, 2 grid (2 columns fit)
    TextAnchor align;
    std::vector<glm::vec2> topLefts;  // of each child, from the group's top-left corner
};

TEST_F(UiTest, LayoutGroupsPlaceThreeChildrenWithSpacingAndPadding) {
    const std::vector<LayoutCase> cases = {
        {"horizontal", 0, TextAnchor::UpperLeft, {{10, 5}, {10 + 40 + 6, 5}, {10 + 40 + 6 + 50 + 6, 5}}},
        {"vertical", 1, TextAnchor::UpperLeft, {{10, 5}, {10, 5 + 20 + 6}, {10, 5 + 20 + 6 + 30 + 6}}},
        // Centred in what the padding leaves (300 - 10 - 20 = 270 wide; block 40+50+60+12 = 162).
        {"horizontal centred",
         0,
         TextAnchor::MiddleCenter,
         {{10 + 54, 5 + 60}, {10 + 54 + 46, 5 + 55}, {10 + 54 + 102, 5 + 50}}},
        {"grid", 2, TextAnchor::UpperLeft, {{10, 5}, {10 + 100 + 6, 5}, {10, 5 + 50 + 6}}},
    };
    for (const LayoutCase& lc : cases) {
        SCOPED_TRACE(lc.name);
        Canvas* c = MakeCanvas("Canvas");
        GameObject* group = MakeRect(c->GetGameObject(), "Group", {0, 0}, {300, 160});
        LayoutGroup* lg;
        if (lc.kind == 2) {
            auto* g = group->AddComponent<GridLayoutGroup>();
            // Two cells take 100 + 6 + 100 = 206 of the 270 units the padding leaves. A third
            // would need 312, so it starts the next row.
            g->SetCellSize({100, 50});
            g->SetSpacing({6, 6});
            lg = g;
        } else {
            HorizontalOrVerticalLayoutGroup* hv;
            if (lc.kind == 0) {
                hv = group->AddComponent<HorizontalLayoutGroup>();
            } else {
                hv = group->AddComponent<VerticalLayoutGroup>();
            }
            hv->SetSpacing(6);
            lg = hv;
        }
        // In the order left, right, top, bottom.
        lg->SetPadding({10, 20, 5, 15});
        lg->SetChildAlignment(lc.align);
        // Different heights show that the centred row places each child on its own: 140 units
        // remain between the paddings, so the first starts at (140 - 20) / 2 = 60 and the third at
        // 50.
        const glm::vec2 sizes[] = {{40, 20}, {50, 30}, {60, 40}};
        std::vector<RectTransform*> kids;
        for (int i = 0; i < 3; ++i) {
            // The odd start position must be overwritten by the group; if it survived, no expected
            // value would match.
            GameObject* k = MakeRect(group, "Child" + std::to_string(i), {123, 456}, sizes[i]);
            kids.push_back(k->GetComponent<RectTransform>());
        }
        // An inactive child takes no place.
        MakeRect(group, "Hidden", {0, 0}, {500, 500})->SetActive(false);
        GameObject::Create("x")->GetTransform().SetParent(&group->GetTransform());  // no rectangle
        // Read right away: the group has placed the children already.
        glm::vec2 groupTopLeft(400 - 150, 300 + 80);
        for (int i = 0; i < 3; ++i) {
            glm::vec3 tl = kids[i]->GetWorldCorners()[1];
            // Turns the upward world y into a distance below the group's top edge, as the table
            // has it.
            ExpectVec(glm::vec2(tl.x - groupTopLeft.x, groupTopLeft.y - tl.y), lc.topLefts[i]);
        }
        // Removes the canvas at once, so that the next case does not start with this one still
        // present.
        GameObject::DestroyImmediate(c->GetGameObject());
    }
}

TEST_F(UiTest, LayoutFollowsChildChangesAtOnce) {
    Canvas* c = MakeCanvas("Canvas");
    GameObject* group = MakeRect(c->GetGameObject(), "Row", {0, 0}, {300, 100});
    group->AddComponent<HorizontalLayoutGroup>()->SetSpacing(10);
    GameObject* a = MakeRect(group, "A", {0, 0}, {50, 20});
    GameObject* b = MakeRect(group, "B", {0, 0}, {50, 20});
    GameObject* d = MakeRect(group, "C", {0, 0}, {50, 20});
    auto left = [](GameObject* o) {
        // 250 is the group's left edge, 400 - 300 / 2.
        return o->GetComponent<RectTransform>()->GetWorldCorners()[0].x - 250.0f;
    };
    EXPECT_FLOAT_EQ(left(d), 120);
    // A grows from 50 to 80, which moves B to 80 + 10 = 90 and the third child to 90 + 50 + 10 =
    // 150.
    a->GetComponent<RectTransform>()->SetSizeDelta({80, 20});
    EXPECT_FLOAT_EQ(left(b), 90);
    EXPECT_FLOAT_EQ(left(d), 150);
    b->SetActive(false);
    // The inactive child gives up its width and its spacing, so the third child moves into B's
    // place.
    EXPECT_FLOAT_EQ(left(d), 90);
    // A sibling order change is picked up by the frame's layout pass.
    b->SetActive(true);
    d->GetTransform().SetAsFirstSibling();
    // Reordering siblings does not place the children by itself, so the positions are right after
    // this frame and not before.
    FrameLoop::Step(1);
    EXPECT_FLOAT_EQ(left(d), 0);
    // The order is now the third child, A, B, so A starts after 50 units of width and 10 of
    // spacing.
    EXPECT_FLOAT_EQ(left(a), 60);
}

}  // namespace
}  // namespace km

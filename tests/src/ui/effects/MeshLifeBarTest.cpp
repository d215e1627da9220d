// The mesh life bar over a monster, built from the shipped template: the three layers' quads,
// the top layer's jump and the trailing layer's half-second move on physics steps, hiding.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "src/ui/UiStateFixture.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyController.h"
#include "ui/effects/HpManager.h"

namespace uitest {
namespace {

using corvane::UI::HpManager;
using corvane::UI::MeshItem;

// Builds the life bar from its shipped template, feeds it life reports and measures how far each
// layer reaches to the right. The bar is 2 wide and centred on 0, so a life share s puts the edge
// at 2s - 1. A report moves the top layer at once and starts the middle layer on a half-second
// move that advances on physics steps, while the bottom layer stays full. Bar sets the target's
// life before Init, because Init takes the full life from the target.
class MeshLifeBarTest : public UiStateTest {
protected:
    void SetUp() override {
        UiStateTest::SetUp();
        // Equal to the frame length used by Seconds, so a frame holds exactly one physics step and
        // half a second is ten steps.
        km::Time::SetFixedDeltaTime(0.05);
    }
    // The template's bar, set up for a target of `life`.
    HpManager* Bar(int life) {
        target.Life(life);
        auto tmpl = km::Resources::Load<km::Template>("UnPack/HpSlider");
        // ASSERT macros can only be used in functions that return void, so a failure is recorded
        // here and null is returned; the tests then stop on their own ASSERT_NE.
        EXPECT_NE(tmpl, nullptr);
        if (!tmpl) return nullptr;
        km::GameObject* obj = km::Instantiate(*tmpl);
        HpManager* bar = obj->GetComponent<HpManager>();
        EXPECT_NE(bar, nullptr);
        if (bar) bar->Init(&target);
        return bar;
    }
    static float Edge(const km::Handle<MeshItem>& layer) { return layer.Get()->RightEdge(); }
    // Vertex 2 is the upper right corner of the quad, so this reads what is drawn, while Edge
    // reads what the layer reports.
    static float MeshEdge(const km::Handle<MeshItem>& layer) { return layer.Get()->mh->GetVertices()[2].x; }
    // Steps in 0.05 s frames (one physics step each).
    static void Seconds(double s) { Step(static_cast<int>(std::lround(s / 0.05)), 0.05); }

    // Init is given this object's address, so the target is a fixture member that lasts for the
    // whole test.
    TargetObject target;
};

TEST_F(MeshLifeBarTest, ALayerIsAQuadOverItsQuarterOfTheTexture) {
    HpManager* bar = Bar(10);
    ASSERT_NE(bar, nullptr);
    MeshItem* layer = bar->hpbottom.Get();
    ASSERT_NE(layer->mh, nullptr);
    // The size is given as half extents: 1.5 makes a bar 3 long, running from -1.5 to 1.5.
    layer->CreateBar({1.5f, 0.2f}, 2);
    EXPECT_EQ(layer->barIndex, 2);
    EXPECT_FLOAT_EQ(layer->barLength, 3.0f);
    const std::vector<glm::vec3> corners{
        {-1.5f, -0.2f, 0}, {-1.5f, 0.2f, 0}, {1.5f, 0.2f, 0}, {1.5f, -0.2f, 0}};
    EXPECT_EQ(layer->mh->GetVertices(), corners);
    EXPECT_EQ(layer->mh->GetTriangles(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    // Layer 2 takes the texture band from v = 2/4 to 3/4, and u runs over the left half.
    const std::vector<glm::vec2> uv{{0, 0.5f}, {0, 0.75f}, {0.5f, 0.75f}, {0.5f, 0.5f}};
    EXPECT_EQ(layer->mh->GetUV(), uv);
    ASSERT_EQ(layer->mh->GetNormals().size(), 4u);
    // Only the axis of the normal is fixed here; either sign along z passes.
    EXPECT_FLOAT_EQ(std::abs(layer->mh->GetNormals()[0].z), 1.0f);
    EXPECT_EQ(layer->rd.Get()->GetSharedMaterial(), layer->mat);
}

TEST_F(MeshLifeBarTest, TheTopLayerJumpsAndTheMiddleOneFollowsInHalfASecond) {
    HpManager* bar = Bar(10);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->originalLife, 10);
    EXPECT_FALSE(bar->GetGameObject()->IsActiveSelf()) << "hidden until the first damage report";
    EXPECT_FLOAT_EQ(Edge(bar->hpTop), 1.0f);
    // The argument is the life left, not the damage: 4 of 10 is a share of 0.4, and 2 * 0.4 - 1 =
    // -0.2.
    bar->OnAttacked(4);
    EXPECT_TRUE(bar->GetGameObject()->IsActiveSelf());
    EXPECT_FLOAT_EQ(Edge(bar->hpTop), -0.2f) << "40 % of a width of 2";
    EXPECT_FLOAT_EQ(MeshEdge(bar->hpTop), -0.2f);
    EXPECT_FLOAT_EQ(Edge(bar->hpMiddle), 1.0f);
    Seconds(0.25);
    // The way from 1 to -0.2 is 1.2 long, so half the time leaves the edge at 1 - 0.6 = 0.4.
    EXPECT_NEAR(Edge(bar->hpMiddle), 0.4f, 1e-4f) << "half way";
    EXPECT_TRUE(bar->hpMiddle.Get()->_isLerping);
    Seconds(0.25);
    EXPECT_NEAR(Edge(bar->hpMiddle), -0.2f, 1e-4f);
    EXPECT_NEAR(MeshEdge(bar->hpMiddle), -0.2f, 1e-4f);
    EXPECT_FALSE(bar->hpMiddle.Get()->_isLerping);
    EXPECT_FLOAT_EQ(Edge(bar->hpbottom), 1.0f) << "the background stays full";
}

TEST_F(MeshLifeBarTest, ANewMoveStartsFromWhereTheLayerIs) {
    HpManager* bar = Bar(10);
    ASSERT_NE(bar, nullptr);
    bar->OnAttacked(5);  // to 0
    Seconds(0.25);
    ASSERT_NEAR(Edge(bar->hpMiddle), 0.5f, 1e-4f);
    // Arrives while the middle layer is still on its way to 0.
    bar->OnAttacked(1);  // to -0.8, from 0.5
    EXPECT_NEAR(bar->hpMiddle.Get()->fromValue, 0.5f, 1e-4f);
    Seconds(0.25);
    // Half way from 0.5 to -0.8 is -0.15. Starting again from the full edge at 1 would give 0.1,
    // so this value tells the two apart.
    EXPECT_NEAR(Edge(bar->hpMiddle), -0.15f, 1e-4f);
    // The second report also gets a full half second of its own, not just what was left of the
    // first.
    Seconds(0.25);
    EXPECT_NEAR(Edge(bar->hpMiddle), -0.8f, 1e-4f);
}

TEST_F(MeshLifeBarTest, NoLifeLeftMovesNothingAndDeathHides) {
    struct Case {
        const char* name;
        int original;
        int life;
    };
    // The last case has a full life of 0, where working out the share would divide by zero.
    for (const Case& c :
         {Case{"zero left", 10, 0}, Case{"below zero", 10, -3}, Case{"made with no life", 0, 3}}) {
        SCOPED_TRACE(c.name);
        HpManager* bar = Bar(c.original);
        ASSERT_NE(bar, nullptr);
        bar->OnAttacked(c.life);
        EXPECT_TRUE(bar->GetGameObject()->IsActiveSelf()) << "the report still shows the bar";
        // As long as a whole move, so a move started by mistake would show up in the middle layer.
        Seconds(0.5);
        EXPECT_FLOAT_EQ(Edge(bar->hpTop), 1.0f);
        EXPECT_FLOAT_EQ(Edge(bar->hpMiddle), 1.0f);
        EXPECT_FALSE(std::isnan(MeshEdge(bar->hpTop)));
        bar->OnDie();
        EXPECT_TRUE(bar->isDie);
        EXPECT_FALSE(bar->GetGameObject()->IsActiveSelf());
        // 5 of 10 would put the top edge at 0 on a living monster, so an edge still at 1 shows
        // that the report was ignored.
        bar->OnAttacked(5);
        EXPECT_FLOAT_EQ(Edge(bar->hpTop), 1.0f) << "a dead monster's bar moves no layer";
        // Each case builds a new bar for the same target, so the old one is removed first.
        km::GameObject::Destroy(bar->GetGameObject());
        Step();
    }
}

TEST_F(MeshLifeBarTest, TheBarHangsUnderTheMonstersAnchor) {
    km::GameObject* monster = km::GameObject::Create("Monster");
    monster->SetActive(false);
    km::GameObject* anchor = km::GameObject::Create("hpBarPos");
    anchor->GetTransform().SetParent(&monster->GetTransform());
    // At a height of 3, local and world placement differ: a bar that kept its world position when
    // attached would end up with a local offset.
    anchor->GetTransform().SetPosition({0, 3, 0});
    auto* enemy = monster->AddComponent<EnemyController>();
    enemy->hpBarPos = anchor->GetHandle();
    // Has to be set before Bar runs, since Init finds the anchor through the target's controller.
    target.EnemyCtrl = enemy->GetHandleAs<EnemyController>();
    HpManager* bar = Bar(10);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetGameObject()->GetTransform().GetParent(), &anchor->GetTransform());
    EXPECT_EQ(bar->GetGameObject()->GetTransform().GetLocalPosition(), glm::vec3(0.0f))
        << "local placement kept";
}

}  // namespace
}  // namespace uitest

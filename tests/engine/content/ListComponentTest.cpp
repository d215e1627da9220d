#include <gtest/gtest.h>

#include <string>

#include "ContentTestTypes.h"
#include "engine/content/ListComponent.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/RectTransform.h"

namespace km::test {
namespace {

class CountingMaker : public ListMaker {
public:
    int starts = 0;
    int frames = 0;
    RectTransform* content = nullptr;
    void OnStart(RectTransform& c) override {
        ++starts;
        content = &c;
    }
    void OnFrame() override { ++frames; }
};
KM_COMPONENT(CountingMaker, "CountingMaker");

// The maker comes from the class name: made once at Start on the component's own object, started
// with its rectangle, then stepped each frame only with per-frame updates on.
TEST_F(ContentTest, TheListComponentMakesItsMakerByClassName) {
    for (bool frameUpdates : {true, false}) {
        SCOPED_TRACE(frameUpdates);
        GameObject* o = GameObject::Create("Content");
        o->AddComponent<RectTransform>();
        auto* list = o->AddComponent<ListComponent>();
        list->makerClass = "CountingMaker";
        list->frameUpdates = frameUpdates;
        FrameLoop::Step(3);
        auto* maker = dynamic_cast<CountingMaker*>(list->GetMaker());
        ASSERT_NE(maker, nullptr);
        EXPECT_EQ(maker->GetGameObject(), o);
        EXPECT_EQ(maker->starts, 1);
        EXPECT_EQ(maker->content, o->GetComponent<RectTransform>());
        EXPECT_EQ(maker->frames, frameUpdates ? 3 : 0);
    }
}

// A class name the registry does not know, or one that is no list maker: one error line each,
// no maker, and the component stays quiet.
TEST_F(ContentTest, AListComponentWithABadMakerClassMakesNothing) {
    for (const char* name : {"NoSuchMaker", "Marker"}) {
        SCOPED_TRACE(name);
        ClearLog();
        GameObject* o = GameObject::Create("Content");
        auto* list = o->AddComponent<ListComponent>();
        list->makerClass = name;
        list->frameUpdates = true;
        FrameLoop::Step(2);
        EXPECT_EQ(list->GetMaker(), nullptr);
        EXPECT_EQ(CountLog(name, LogLevel::Error), 1);
        EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
    }
}

}  // namespace
}  // namespace km::test

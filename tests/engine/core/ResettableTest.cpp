/*
 * Registers values in several reset layers, runs ResetAll and checks which resets ran, in which
 * order, and what they left behind. The Marker values only add their names to a shared log, which
 * the first test compares as a whole. The Counts values show three ways of resetting, each of
 * which changes the value where it stands. Each value is a function-local static, so it registers
 * on the first call of its function and then lives until the process ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resettable.h"
#include "engine/core/ServiceRegistry.h"
#include "support/EngineTest.h"

namespace km {
namespace {

class ResettableTest : public test::EngineTest {};

std::vector<std::string>& Ran() {
    static std::vector<std::string> ran;
    return ran;
}

// A value whose reset only records its name.
struct Marker {};
// Each N makes a separate function with its own static. A second call with the same N would return
// the first value and ignore the new name and layer.
template <int N>
Marker& Registered(const char* name, ResetLayer layer) {
    static Resettable<Marker> m(name, layer, [name](Marker&) { Ran().push_back(name); });
    return *m;
}

TEST_F(ResettableTest, ResetAllRunsGameToCoreNewestFirstInALayerThenTheSetUpSteps) {
    // Registered out of layer order, as first use across modules would do it.
    Registered<0>("test.core.a", ResetLayer::Core);
    Registered<1>("test.game.a", ResetLayer::Game);
    Registered<2>("test.scene.a", ResetLayer::Scene);
    Registered<3>("test.core.b", ResetLayer::Core);
    Registered<4>("test.systems.a", ResetLayer::Systems);
    Registered<5>("test.game.b", ResetLayer::Game);
    ServiceRegistry::RegisterSetup("test.setup.1", [] { Ran().push_back("test.setup.1"); });
    ServiceRegistry::RegisterSetup("test.setup.2", [] { Ran().push_back("test.setup.2"); });

    Ran().clear();
    ResetAll();
    EXPECT_EQ(Ran(),
              (std::vector<std::string>{"test.game.b", "test.game.a", "test.systems.a", "test.scene.a",
                                        "test.core.b", "test.core.a", "test.setup.1", "test.setup.2"}));
}

struct Counts {
    std::vector<int> values{1, 2, 3};
    int clears = 0;
};

Counts& Rebuilt() {
    static Resettable<Counts> c("test.counts.rebuilt", ResetLayer::Core);
    return *c;
}
Counts& Made() {
    static Resettable<Counts> c("test.counts.made", ResetLayer::Core, [] {
        Counts made;
        made.values = {7};
        return made;
    });
    return *c;
}
Counts& Cleared() {
    static Resettable<Counts> c("test.counts.cleared", ResetLayer::Core, [](Counts& v) { ++v.clears; });
    return *c;
}

TEST_F(ResettableTest, EachFormResetsTheSameObject) {
    struct Case {
        const char* name;
        Counts& (*get)();
        std::vector<int> after;  // values after a reset
        int clears;
    };
    const Case cases[] = {
        {"T{}", Rebuilt, {1, 2, 3}, 0},
        {"make", Made, {7}, 0},
        {"clear in place", Cleared, {9}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counts& before = c.get();
        // 9 is neither the default nor the made value, so a reset that did nothing would fail the
        // first two cases. In the third it must survive while clears goes from 0 to 1.
        before.values = {9};
        before.clears = 0;
        ResetAll();
        EXPECT_EQ(&c.get(), &before);  // references to the value stay valid
        EXPECT_EQ(c.get().values, c.after);
        EXPECT_EQ(c.get().clears, c.clears);
    }
}

}  // namespace
}  // namespace km

// A hit applied to a target: only an activated target (alive, with life or immortal) reports it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/events/Messenger.h"
#include "shooting/record/ShootData.h"
#include "src/targets/TargetsFixture.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetObject.h"

namespace targettest {
namespace {

class TargetHitTest : public TargetsTest {};

TEST_F(TargetHitTest, OnlyAnActivatedTargetBroadcastsItsHit) {
    struct Case {
        const char* name;
        int attrib;  // 0 is immortal
        int life;
        bool dead;
        bool heard;
    };
    // A hit is reported when the target is not dead and either has life or is immortal. Death is
    // checked separately from life: a dead target with life 1 stays silent, and so does a dead
    // immortal one.
    const Case cases[] = {
        {"alive", static_cast<int>(TargetAttribs::ExistByRound), 1, false, true},
        {"dead", static_cast<int>(TargetAttribs::ExistByRound), 1, true, false},
        {"no life left", static_cast<int>(TargetAttribs::ExistByRound), 0, false, false},
        {"immortal without life", 0, 0, false, true},
        {"immortal but dead", 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        km::GameObject* box = Make(R"({"type": "template", "root": {"name": "Box"}})");
        TargetObject target;
        target.InitInfo(Row(9001, c.attrib, c.life), box, nullptr, 0, {}, {});
        // The flag is set after binding, so the case's value is the one in force when the hit
        // arrives.
        target.IsDead = c.dead;
        std::vector<std::pair<TargetObject*, const ShootResult*>> heard;
        // The subscription is declared after the vector its listener writes to, so it is destroyed
        // first at the end of each pass.
        km::Subscription sub(km::Messenger::AddListener<TargetObject*, const ShootResult*>(
            "TARGET_BE_HIT", [&](TargetObject* t, const ShootResult* r) { heard.emplace_back(t, r); }));
        const ShootData shot;
        const ShootResult hit =
            ShootResult::GetData(target.ID(), {0, 0, 1}, {0, 0, 5}, 0.01f, -1, 10, nullptr);
        target.MultiOnCollider(shot, hit, 0);
        if (c.heard) {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0].first, &target);
            // The message carries the address of the caller's own result, not of a copy, so a
            // listener that keeps the pointer depends on the caller's lifetime.
            EXPECT_EQ(heard[0].second, &hit);
        } else {
            EXPECT_TRUE(heard.empty());
        }
    }
}

}  // namespace
}  // namespace targettest

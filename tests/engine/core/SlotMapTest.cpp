/*
 * Checks that the id of a removed entry stays dead, even after a new entry takes over its slot
 * with another generation.
 */
#include "engine/core/SlotMap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SlotMap, StaleIdsReadNullAfterRemoveAndReuse) {
    km::SlotMap<std::string> map;
    km::SlotId a = map.Emplace("a");
    ASSERT_NE(map.Get(a), nullptr);
    EXPECT_TRUE(map.Remove(a));
    EXPECT_EQ(map.Get(a), nullptr);
    EXPECT_FALSE(map.Remove(a));  // twice is harmless

    km::SlotId b = map.Emplace("b");  // reuses a's slot
    EXPECT_EQ(b.index, a.index);
    EXPECT_NE(b.generation, a.generation);
    EXPECT_EQ(map.Get(a), nullptr);
    ASSERT_NE(map.Get(b), nullptr);
    EXPECT_EQ(*map.Get(b), "b");
    // A default-made id finds nothing even while the map holds an entry.
    EXPECT_EQ(map.Get(km::SlotId{}), nullptr);
    EXPECT_EQ(map.Size(), 1u);
}

}  // namespace

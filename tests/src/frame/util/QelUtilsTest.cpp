/*
 * Tests small general helpers: calling a function that may be unset, list and map operations that
 * accept null, copying of collections, an assert that logs, and string handling for asset names.
 * The common thread is what happens on missing input: an unset function yields the empty value of
 * its return type, a null collection is skipped, and a name that cannot be split yields no value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/util/OrvexUtils.h"
#include "frame/util/QelUtils.h"
#include "support/EngineTest.h"

namespace {

using Qel::Util::Utils;

TEST(SafeInvokeTest, CallsWhenSetAndGivesTheEmptyValueOtherwise) {
    int calls = 0;
    std::function<void()> none;
    std::function<void()> one = [&] { ++calls; };
    Utils::SafeInvoke(none);
    Utils::SafeInvoke(one);
    EXPECT_EQ(calls, 1);

    std::function<void(int, const std::string&)> two = [&](int a, const std::string& b) {
        calls += a + static_cast<int>(b.size());
    };
    // Adds 2 plus the length of "abc" to the earlier 1, which makes 6 and shows that both
    // arguments arrive.
    Utils::SafeInvoke(two, 2, std::string("abc"));
    EXPECT_EQ(calls, 6);

    std::function<bool()> noBool;
    std::function<int(int)> noInt;
    std::function<std::string(int)> noText;
    std::function<std::shared_ptr<int>()> noPtr;
    // An unset function gives the default of its return type: false, 0, an empty string or a null
    // pointer.
    EXPECT_FALSE(Utils::SafeInvoke(noBool));
    EXPECT_EQ(Utils::SafeInvoke(noInt, 5), 0);
    EXPECT_EQ(Utils::SafeInvoke(noText, 5), "");
    EXPECT_EQ(Utils::SafeInvoke(noPtr), nullptr);
    std::function<int(int)> twice = [](int v) { return v * 2; };
    EXPECT_EQ(Utils::SafeInvoke(twice, 21), 42);

    // Plain function pointers can be null and are checked like std::function, while a lambda has
    // no empty state and is simply called.
    int (*fn)(int) = nullptr;
    EXPECT_EQ(Utils::SafeInvoke(fn, 3), 0);
    EXPECT_EQ(Utils::SafeInvoke([](int v) { return v + 1; }, 3), 4);
}

TEST(CollectionHelpersTest, NullSafeListsAndMaps) {
    std::vector<int>* missing = nullptr;
    Utils::safeClear(missing);
    Utils::safeFree(missing);
    std::map<int, int>* noMap = nullptr;
    Utils::saftyFree(noMap);

    std::vector<int> list = {1, 2, 3};
    EXPECT_TRUE(Utils::inArray(2, &list));
    EXPECT_FALSE(Utils::inArray(4, &list));
    EXPECT_FALSE(Utils::inArray(2, missing));

    std::vector<int> into = {0};
    Utils::IEnumrableToList(&list, &into);
    // Items are appended, so the 0 already in the target stays in front.
    EXPECT_EQ(into, (std::vector<int>{0, 1, 2, 3}));
    Utils::IEnumrableToList(missing, &into);
    Utils::IEnumrableToList(&list, missing);
    // Still 4: a null source adds nothing, and a null target is skipped.
    EXPECT_EQ(into.size(), 4u);

    Utils::safeClear(&list);
    EXPECT_TRUE(list.empty());
    std::map<int, int> m = {{1, 1}};
    Utils::saftyFree(&m);
    EXPECT_TRUE(m.empty());
}

TEST(CollectionHelpersTest, CloneArraySharesItems) {
    std::vector<std::shared_ptr<int>> items = {std::make_shared<int>(1), std::make_shared<int>(2)};
    auto copy = Utils::CloneArray(&items);
    ASSERT_TRUE(copy.has_value());
    ASSERT_EQ(copy->size(), 2u);
    // The copy is shallow: both lists point at the same integers, but growing one list does not
    // grow the other.
    EXPECT_EQ((*copy)[0].get(), items[0].get());
    copy->push_back(nullptr);
    EXPECT_EQ(items.size(), 2u);
    // A null source gives no value at all, which differs from an empty list. The item type is
    // spelled out because it cannot be deduced from nullptr.
    EXPECT_FALSE(Utils::CloneArray<int>(nullptr).has_value());
}

// A value with a pointer inside. Plain copying would share the integer, whereas Clone() allocates
// a new one, so the test can tell which was used.
struct Counter {
    std::shared_ptr<int> value;
    Counter Clone() const { return {std::make_shared<int>(*value)}; }
};

TEST(CollectionHelpersTest, DictionaryDeepCopyClonesValuesAndKeepsTheComparer) {
    // Sorts in descending order, so "b" comes first. A copy that fell back to the default order
    // would begin with "a".
    std::map<std::string, Counter, std::greater<>> source;
    source["a"] = {std::make_shared<int>(1)};
    source["b"] = {std::make_shared<int>(2)};
    auto copy = Utils::DictionaryDeepCopy(source);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.begin()->first, "b");  // same ordering
    EXPECT_NE(copy["a"].value.get(), source["a"].value.get());
    *copy["a"].value = 10;
    EXPECT_EQ(*source["a"].value, 1);

    // Strings have no Clone(), so such values are simply copied.
    std::unordered_map<int, std::string> plain = {{1, "x"}, {2, "y"}};
    EXPECT_EQ(Utils::DictionaryDeepCopy(plain), plain);
}

class AssertTest : public km::test::EngineTest {};

TEST_F(AssertTest, FailsWhenTheConditionIsFalse) {
    EXPECT_TRUE(Utils::Assert(true, "fine"));
    EXPECT_EQ(CountLog(""), 0);
    EXPECT_FALSE(Utils::Assert(false, " player"));
    // The text is appended directly to the fixed prefix, so the caller supplies the space in "
    // player".
    EXPECT_EQ(CountLog("obj is null. player", km::LogLevel::Error), 1);
}

TEST(OrvexUtilsTest, AssetNameParts) {
    // A name splits only when it holds exactly one separator. An empty part next to that separator
    // is a valid empty string, while no separator or more than one gives no value for either part.
    const struct {
        const char* s;
        std::optional<std::string> handle;
        std::optional<std::string> asset;
    } cases[] = {
        {"group#asset", "group", "asset"},
        {"#asset", "", "asset"},
        {"group#", "group", ""},
        {"plain", std::nullopt, std::nullopt},
        {"a#b#c", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrvexUtils::findDefaultHandle(c.s, '#'), c.handle) << c.s;
        EXPECT_EQ(OrvexUtils::findAssetName(c.s, '#'), c.asset) << c.s;
    }
}

TEST(OrvexUtilsTest, GetAssetName) {
    // The folder part goes first, up to the last '/', and then each ".ab" is removed wherever it
    // stands: "x.abc.ab" becomes "xc.ab" and then "xc". A path ending in '/' leaves nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"bundles/weapons/gun_01.ab", "gun_01"},
        {"gun_01.ab", "gun_01"},
        {"a/b/", ""},
        {"dir.ab/x.abc.ab", "xc"},  // every ".ab" goes, only after the last '/'
        {"", ""},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(OrvexUtils::getAssetName(in), out) << in;
}

TEST(OrvexUtilsTest, IsNullOrEmprty) {
    // The word "none" counts as empty in any letter case, but only as the whole string: a trailing
    // space or one more letter makes it an ordinary value. The look-alike Cyrillic letter does not
    // match either.
    const std::pair<const char*, bool> cases[] = {
        {nullptr, true},
        {"", true},
        {"none", true},
        {"NONE", true},
        {"NoNe", true},
        {"none ", false},
        {"non\xD0\xB5", false} /* Cyrillic e */,
        {"x", false},
        {"nones", false},
    };
    // The null case needs a substitute in the failure message, since streaming a null char pointer
    // is undefined.
    for (auto [s, expected] : cases)
        EXPECT_EQ(OrvexUtils::isNullOrEmprty(s), expected) << (s ? s : "null");
    EXPECT_TRUE(OrvexUtils::isNullOrEmprty(std::string("None")));
}

}  // namespace

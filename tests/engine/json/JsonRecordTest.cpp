/*
 * Round-trips plain structs through json::Write and json::Read and pins down how the reader treats
 * input that does not fit. Each struct names its keys in a Fields template, and writer and reader
 * both work from that list. A read starts from the default member values, so a key that is absent
 * or unusable leaves its default standing. Text that is not a whole JSON object gives an empty
 * result instead. The log counts are checked too, since they separate input that passes silently
 * from input that is reported.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>

#include "engine/json/JsonRecord.h"
#include "support/EngineTest.h"

namespace km {
namespace {

// The numbers themselves go into the text: Bronze is written as 4 and Gold as 5, so changing a
// value changes the stored form.
enum class ShootPhase { None = 0, Bronze = 4, Gold = 5 };

struct MedalData {
    int ID = 0;
    ShootPhase Medal = ShootPhase::None;
    // The members are passed by reference, so the same template can serve a visitor that writes
    // them out and one that assigns to them. The order of the calls is the order of the keys in
    // the written text.
    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("Medal", Medal);
    }
};

struct LocalUser {
    int mute = 0;
    int level = 0;
    int levelPractice = 0;
    std::vector<MedalData> levelMedal;
    template <class V>
    void Fields(V& v) {
        v("mute", mute);
        v("level", level);
        v("levelPractice", levelPractice);
        v("levelMedal", levelMedal);
    }
};

struct LocalUserData {
    LocalUser user;
    template <class V>
    void Fields(V& v) {
        v("user", user);
    }
};

struct Purchase {
    int32_t purchaseState = 0;
    int32_t quantity = 0;
    int64_t purchaseTime = 0;
    uint64_t big = 0;
    bool acknowledged = false;
    float price = 0;
    double exact = 0;
    // An empty optional is written as null, and null reads back as empty.
    std::optional<std::string> productId;
    std::vector<std::string> productIds;
    std::map<std::string, int> extras;
    template <class V>
    void Fields(V& v) {
        v("purchaseState", purchaseState);
        v("quantity", quantity);
        v("purchaseTime", purchaseTime);
        v("big", big);
        v("acknowledged", acknowledged);
        v("price", price);
        v("exact", exact);
        v("productId", productId);
        v("productIds", productIds);
        v("extras", extras);
    }
};

class JsonRecordTest : public test::EngineTest {};

TEST_F(JsonRecordTest, WriterKeepsFieldOrderInCompactForm) {
    LocalUserData d;
    d.user.level = 12;
    d.user.levelMedal = {{1, ShootPhase::Bronze}, {2, ShootPhase::Gold}};
    // Fields still at their defaults are written as well, which is why mute and levelPractice
    // appear as 0.
    EXPECT_EQ(
        json::Write(d),
        R"({"user":{"mute":0,"level":12,"levelPractice":0,"levelMedal":[{"ID":1,"Medal":4},{"ID":2,"Medal":5}]}})");

    auto back = json::Read<LocalUserData>(json::Write(d));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->user.level, 12);
    ASSERT_EQ(back->user.levelMedal.size(), 2u);
    EXPECT_EQ(back->user.levelMedal[1].Medal, ShootPhase::Gold);
}

TEST_F(JsonRecordTest, ReaderDefaultsMissingKeysIgnoresUnknownOnesAndReadsByKey) {
    struct Case {
        const char* text;
        int level;
        size_t medals;
    } cases[] = {
        {R"({"user":{"level":3}})", 3, 0},                                              // missing list: empty
        {R"({"user":{"levelMedal":null,"level":4}})", 4, 0},                            // null list
        {R"({"other":1,"user":{"x":[1,2],"level":5,"levelMedal":[{"ID":9}]}})", 5, 1},  // unknown keys
        {R"({ "user" : { "levelMedal" : [ ] , "level" : 6 } })", 6, 0},                 // order and spaces
        {R"({})", 0, 0},
    };
    for (auto& c : cases) {
        auto d = json::Read<LocalUserData>(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->user.level, c.level) << c.text;
        EXPECT_EQ(d->user.mute, 0) << c.text;
        EXPECT_EQ(d->user.levelMedal.size(), c.medals) << c.text;
    }
    // Absent, null and unknown keys count as normal input, so none of the five texts may leave a
    // line here.
    EXPECT_EQ(CountLog(""), 0);
}

TEST_F(JsonRecordTest, IntegersOfSixtyFourBitsAreExactBothWays) {
    Purchase p;
    // The two extremes would expose a detour through double, which holds 53 bits:
    // 18446744073709551615 would turn into 18446744073709551616.
    p.purchaseTime = std::numeric_limits<int64_t>::min();
    p.big = std::numeric_limits<uint64_t>::max();
    p.price = 0.1f;
    p.exact = 9007199254740993.0;  // not a float
    auto text = json::Write(p);
    EXPECT_NE(text.find("\"purchaseTime\":-9223372036854775808"), std::string::npos) << text;
    EXPECT_NE(text.find("\"big\":18446744073709551615"), std::string::npos) << text;
    // The comma belongs to the check. 0.1f widened to double prints as 0.10000000149011612, which
    // also starts with 0.1 but has no comma there.
    EXPECT_NE(text.find("\"price\":0.1,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"productId\":null"), std::string::npos) << text;

    auto back = json::Read<Purchase>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->purchaseTime, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(back->big, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(back->price, 0.1f);
    EXPECT_EQ(back->exact, 9007199254740993.0);
    EXPECT_FALSE(back->productId);

    auto t = json::Read<Purchase>(R"({"purchaseTime":1700000000123,"productId":"com.tarvo.kq2.weapon1"})");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->purchaseTime, 1700000000123);
    EXPECT_EQ(t->productId, "com.tarvo.kq2.weapon1");
}

TEST_F(JsonRecordTest, WrongKindsKeepTheDefaultWithOneLineEach) {
    auto p = json::Read<Purchase>(
        R"({"quantity":"2","purchaseState":4294967296,"acknowledged":1,"productIds":"a","extras":{"k":3},)"
        R"("price":"x","purchaseTime":5})");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->quantity, 0);
    EXPECT_EQ(p->purchaseState, 0);  // out of 32-bit range
    EXPECT_FALSE(p->acknowledged);
    EXPECT_TRUE(p->productIds.empty());
    EXPECT_EQ(p->price, 0.0f);
    EXPECT_EQ(p->purchaseTime, 5);
    EXPECT_EQ(p->extras, (std::map<std::string, int>{{"k", 3}}));
    // Five of the seven keys are unusable: quantity, purchaseState, acknowledged, productIds and
    // price. The count matters most for purchaseState, because 4294967296 cut down to 32 bits is
    // also 0 and the value alone could not tell a refusal from a truncation.
    EXPECT_EQ(CountLog("default kept", LogLevel::Error), 5);
    EXPECT_EQ(CountLog("\"quantity\""), 1);
}

TEST_F(JsonRecordTest, TextsThatAreNotJsonObjectsReadAsNothing) {
    // "[1]" and "\"text\"" are valid JSON but not objects, so they are refused just like the
    // broken texts.
    const char* bad[] = {"", "{", "not json", "[1]", "\"text\"", "{\"items\":[1,}"};
    for (const char* text : bad) {
        // Cleared for each text, so that the count of one below belongs to this text alone.
        ClearLog();
        EXPECT_FALSE(json::Read<LocalUserData>(text)) << text;
        EXPECT_EQ(CountLog("", LogLevel::Error), 1) << text;
    }
}

}  // namespace
}  // namespace km

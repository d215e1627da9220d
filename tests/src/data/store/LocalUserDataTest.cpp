/*
 * Pins down the JSON text of the user record and how it is read back. Writing gives compact text
 * with keys in a fixed order, while reading goes by key, so order, spacing and extra keys do not
 * matter. A failed read fills in an error text and leaves the record unchanged.
 */
#include "data/store/LocalUserData.h"

#include <gtest/gtest.h>

namespace {

using Qel::Data::LocalUser;
using Qel::Data::LocalUserCmp;
using Qel::Data::LocalUserData;

TEST(LocalUserDataTest, CompactJsonInDeclarationOrder) {
    LocalUserData d;
    d.user.level = 12;
    d.user.levelMedal = {{1, 4}, {2, 5}};
    // Path is set to show that it stays out of the JSON: the expected text has only the user
    // object.
    d.Path = "/never/stored";
    EXPECT_EQ(
        d.ToJson(),
        R"({"user":{"mute":0,"level":12,"levelPractice":0,"levelMedal":[{"ID":1,"Medal":4},{"ID":2,"Medal":5}]}})");
    EXPECT_EQ(LocalUserData().ToJson(), R"({"user":{"mute":0,"level":0,"levelPractice":0,"levelMedal":[]}})");
}

TEST(LocalUserDataTest, ReaderGoesByKeyAndTakesAbsentOrNullMedalsAsNone) {
    struct Case {
        const char* json;
        // Fields absent from the JSON are expected at zero, or as an empty medal list.
        LocalUser expected;
    };
    for (const Case& c : {
             Case{R"({"user":{"levelMedal":[{"Medal":3,"ID":9}],"level":4,"mute":2,"levelPractice":1}})",
                  LocalUser{2, 4, 1, {{9, 3}}}},
             Case{R"( { "user" : { "mute" : 1 , "level" : 3 } } )", LocalUser{1, 3, 0, {}}},
             Case{R"({"user":{"level":3,"levelMedal":null}})", LocalUser{0, 3, 0, {}}},
             Case{R"({"user":{"level":3,"levelMedal":[]},"extra":true})", LocalUser{0, 3, 0, {}}},
         }) {
        LocalUserData d;
        std::string error;
        ASSERT_TRUE(d.FromJson(c.json, error)) << c.json << ": " << error;
        EXPECT_EQ(d.user, c.expected) << c.json;
    }
}

TEST(LocalUserDataTest, WrongShapesAreRefusedWithoutQuotingValues) {
    // Valid JSON of the wrong shape, numbers out of range and broken text must all fail. The last
    // number is 2^64 - 1, which a plain narrowing to a signed int would turn into -1.
    for (const char* json :
         {R"({"user":{"level":"12"}})", R"({"user":{"mute":70000}})", R"({"user":[]})",
          R"({"user":{"levelMedal":{"ID":1}}})", R"({"user":{"levelMedal":[5]}})", "[1]",
          "{\"user\":{\"level\":123456", "", R"({"user":{"level":18446744073709551615}})"}) {  // not -1
        LocalUserData d;
        d.user.level = 99;
        std::string error;
        EXPECT_FALSE(d.FromJson(json, error)) << json;
        EXPECT_FALSE(error.empty());
        // These digits come from the cut-off input above; an error that quoted its input would
        // contain them.
        EXPECT_EQ(error.find("123456"), std::string::npos);
        EXPECT_EQ(d.user.level, 99);  // untouched on failure
    }
}

TEST(LocalUserDataTest, CompareAndCheapCopyIgnoreMedals) {
    LocalUser a{1, 7, 2, {{7, 4}}};
    LocalUser b = LocalUserCmp::CheapCopy(a);
    EXPECT_TRUE(b.levelMedal.empty());
    EXPECT_TRUE(LocalUserCmp::Compare(a, b));
    b.levelPractice = 3;
    EXPECT_FALSE(LocalUserCmp::Compare(a, b));
}

}  // namespace

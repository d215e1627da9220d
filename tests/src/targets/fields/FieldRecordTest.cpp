// The field record messages' bytes: defaults left out, golden encodings, unknown fields dropped,
// repeated entries, merging, hashing, and the bytes as protoc reads them.
#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/RunCommand.h"
#include "targets/fields/FieldRecord.h"

namespace corvane::test {
namespace {

using google::protobuf::util::MessageDifferencer;

// Pins the protobuf encoding of FieldData and FieldDataArray to exact bytes, and checks the Parse
// and Hash that FieldRecord adds. Bytes spells out an encoding as integers, and Sample supplies a
// record with several fields set. The tests move between messages and bytes in both directions,
// including malformed input, and finally let protoc read a file as an independent decoder. They
// share no state, so their order does not matter.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    // Appending one char at a time keeps zero bytes, and lets callers write values such as 0xFF as
    // plain integers.
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// Sets fields 1, 2, 4, 6, 9 and 11, both integers and strings. factorapplytype and playerpos1 stay
// at their defaults, which the merge test relies on for playerpos1.
FieldData Sample() {
    FieldData f;
    f.set_id(18);
    f.set_roundfactorgroupid(3);
    f.set_windpowerstagedesc("1,2");
    f.set_fieldshapeid(7);
    f.set_defaultplayerpos("0|1|2");
    f.set_playerpos2("5");
    return f;
}

TEST(FieldRecordTest, WritesOnlyFieldsAwayFromTheirDefaults) {
    struct Case {
        const char* what;
        FieldData field;
        std::string bytes;
    };
    FieldData id5;
    id5.set_id(5);
    FieldData zeroAndEmpty;
    zeroAndEmpty.set_id(0);
    zeroAndEmpty.set_playerpos1("");
    FieldData lastString;
    lastString.set_playerpos2("ab");
    FieldData negative;
    negative.set_factorapplytype(-1);
    // Set in reverse, field 10 before field 1, so the expected order can only come from the field
    // numbers.
    FieldData ordered;
    ordered.set_playerpos1("x");
    ordered.set_id(1);
    // A tag is the field number times 8 plus the wire type: 8 is field 1 as a varint, 90 is 11 * 8
    // + 2, a string in field 11. A negative int32 is extended to 64 bits first, so -1 needs ten
    // varint bytes after its tag 24.
    const Case cases[] = {
        {"all defaults", FieldData{}, ""},
        {"set to the defaults", zeroAndEmpty, ""},
        {"ID 5", id5, Bytes({0x08, 0x05})},
        {"field 11", lastString, Bytes({90, 2, 'a', 'b'})},
        {"a negative int32", negative,
         Bytes({24, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        {"number order", ordered, Bytes({8, 1, 82, 1, 'x'})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.field.SerializeAsString(), c.bytes) << c.what;
        EXPECT_EQ(c.field.ByteSizeLong(), c.bytes.size()) << c.what;
    }
}

TEST(FieldRecordTest, AnArrayWritesEachMessageAsTagTenLengthAndBytes) {
    FieldDataArray array;
    array.add_f()->set_id(5);
    array.add_f()->set_playerpos1("ab");
    array.add_f();  // an empty element is still an entry
    // Tag 10 is 1 * 8 + 2. The entries are 2 bytes (8, 5), 4 bytes (82, 2, a, b) and 0 bytes.
    EXPECT_EQ(array.SerializeAsString(), Bytes({10, 2, 8, 5, 10, 4, 82, 2, 'a', 'b', 10, 0}));

    FieldDataArray back;
    ASSERT_TRUE(FieldRecord::Parse(array.SerializeAsString(), back));
    ASSERT_EQ(back.f_size(), 3);
    EXPECT_TRUE(MessageDifferencer::Equals(back, array));
}

// The longer tags are two-byte varints, low seven bits first: 0xA2 0x01 is 34 + 128 = 162 = 20 * 8
// + 2, and 0xF5 0x01 is 117 + 128 = 245 = 30 * 8 + 5, followed by four bytes.
TEST(FieldRecordTest, ParseSkipsUnknownFieldsAndKeepsTheLaterOfTwo) {
    // ID 5, an unknown varint field 15, an unknown length-delimited field 20, an unknown fixed32
    // field 30, then ID again.
    const std::string bytes =
        Bytes({8, 5, 0x78, 0x96, 0x01, 0xA2, 0x01, 3, 'x', 'y', 'z', 0xF5, 0x01, 1, 2, 3, 4, 8, 9});
    FieldData f;
    f.set_playerpos1("left over");  // parsing replaces what was there
    ASSERT_TRUE(FieldRecord::Parse(bytes, f));
    EXPECT_EQ(f.id(), 9);
    EXPECT_TRUE(f.playerpos1().empty());
    EXPECT_EQ(f.SerializeAsString(), Bytes({8, 9}));  // nothing unknown is carried on

    FieldDataArray array;
    // The entry's 4 bytes hold ID 5 and an unknown field 15; then 16, 0x10 is an unknown field 2
    // of the array itself. Both are dropped, so the entry is written back with length 2.
    ASSERT_TRUE(FieldRecord::Parse(Bytes({10, 4, 8, 5, 0x78, 1, 16, 0x10}), array));
    ASSERT_EQ(array.f_size(), 1);
    EXPECT_EQ(array.SerializeAsString(), Bytes({10, 2, 8, 5}));
}

TEST(FieldRecordTest, BadBytesFailAndLeaveTheMessageEmpty) {
    const std::string bad[] = {
        Bytes({8}),            // a tag without its value
        Bytes({34, 5, 'a'}),   // a string shorter than its length
        Bytes({0x0F}),         // wire type 7
        Bytes({0}),            // field number 0
        Bytes({10, 3, 8, 5}),  // an array entry cut short
        Bytes({34, 1, 0xC0}),  // a string that is not UTF-8
    };
    for (const std::string& b : bad) {
        // Starting from a filled record shows that a failed parse also removes the old contents.
        FieldData f = Sample();
        // The cut-short entry fails here too: for a FieldData, tag 10 is field 1 with a length,
        // and 3 bytes are announced where 2 remain.
        EXPECT_FALSE(FieldRecord::Parse(b, f)) << testing::PrintToString(b);
        EXPECT_EQ(f.ByteSizeLong(), 0u);
    }
    FieldDataArray array;
    array.add_f()->set_id(1);
    EXPECT_FALSE(FieldRecord::Parse(Bytes({10, 3, 8, 5}), array));
    EXPECT_EQ(array.f_size(), 0);
}

// Since a default in the source is not copied, merging cannot set a field back to its default.
TEST(FieldRecordTest, MergeReplacesSetFieldsAndAnArrayAppends) {
    FieldData target = Sample();
    FieldData source;
    source.set_id(0);  // default: left alone
    source.set_fieldshapeid(9);
    source.set_playerpos1("p1");
    target.MergeFrom(source);
    EXPECT_EQ(target.id(), 18);
    EXPECT_EQ(target.fieldshapeid(), 9);
    EXPECT_EQ(target.playerpos1(), "p1");
    EXPECT_EQ(target.defaultplayerpos(), "0|1|2");

    // Merging bytes is the same as merging the message they encode.
    FieldData fromBytes = Sample();
    // MergeFromString keeps what the record already holds, where FieldRecord::Parse replaces it.
    ASSERT_TRUE(fromBytes.MergeFromString(source.SerializeAsString()));
    EXPECT_TRUE(MessageDifferencer::Equals(fromBytes, target));

    FieldDataArray a, b;
    a.add_f()->set_id(1);
    b.add_f()->set_id(2);
    b.add_f()->set_id(3);
    // Entries are appended in order and not matched by ID, giving 1, 2, 3.
    a.MergeFrom(b);
    ASSERT_EQ(a.f_size(), 3);
    EXPECT_EQ(a.f(0).id(), 1);
    EXPECT_EQ(a.f(2).id(), 3);
}

TEST(FieldRecordTest, HashStartsAtOneAndFollowsEquality) {
    EXPECT_EQ(FieldRecord::Hash(FieldData{}), 1u);
    // An empty record and an empty array share the starting value, so the hash does not tell the
    // two types apart.
    EXPECT_EQ(FieldRecord::Hash(FieldDataArray{}), 1u);

    FieldData copy = Sample();
    EXPECT_EQ(FieldRecord::Hash(copy), FieldRecord::Hash(Sample()));
    FieldData cleared = Sample();
    cleared.set_playerpos2("");  // back to its default: the same as never set
    FieldData without = Sample();
    without.clear_playerpos2();
    EXPECT_EQ(FieldRecord::Hash(cleared), FieldRecord::Hash(without));

    FieldData changed = Sample();
    changed.set_fieldshapeid(8);
    // Different records may collide in general; this checks that changing 7 to 8 shows for this
    // sample.
    EXPECT_NE(FieldRecord::Hash(changed), FieldRecord::Hash(Sample()));

    FieldDataArray ab, ba;
    *ab.add_f() = Sample();
    *ab.add_f() = changed;
    *ba.add_f() = changed;
    *ba.add_f() = Sample();
    EXPECT_NE(FieldRecord::Hash(ab), FieldRecord::Hash(ba));  // element by element, in order
    FieldDataArray abAgain = ab;
    EXPECT_EQ(FieldRecord::Hash(abAgain), FieldRecord::Hash(ab));
}

TEST(FieldRecordTest, ProtocReadsWhatWeWrite) {
    int status = 0;
    apptest::RunCommand("protoc --version >/dev/null", status);
    // Skips instead of failing on a machine that has no protoc to run.
    if (status != 0) GTEST_SKIP() << "no protoc";
    FieldDataArray array;
    *array.add_f() = Sample();
    array.add_f()->set_id(5);
    // The process id keeps test processes running side by side from using the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fields-" + std::to_string(::getpid()) + ".bin");
    {
        // The inner scope closes and flushes the file before protoc opens it.
        std::ofstream out(file, std::ios::binary);
        out << array.SerializeAsString();
    }
    // Raw decoding uses no schema, so it shows the field numbers as written. The typed run below
    // checks that FieldData.proto gives those numbers the expected names.
    const std::string raw = apptest::RunCommand("protoc --decode_raw < " + file.string(), status);
    EXPECT_EQ(status, 0);
    const std::string typed = apptest::RunCommand(
        "protoc --decode=FieldDataArray -I " KM_SOURCE_DIR "/proto FieldData.proto < " + file.string(),
        status);
    EXPECT_EQ(status, 0);
    std::filesystem::remove(file);
    for (const char* line :
         {"1 {\n  1: 18\n  2: 3\n  4: \"1,2\"\n  6: 7\n  9: \"0|1|2\"\n  11: \"5\"\n}", "1 {\n  1: 5\n}"})
        EXPECT_NE(raw.find(line), std::string::npos) << line << "\n" << raw;
    for (const char* line : {"ID: 18", "WindPowerStageDesc: \"1,2\"", "PlayerPos2: \"5\"", "ID: 5"})
        EXPECT_NE(typed.find(line), std::string::npos) << line << "\n" << typed;
}

}  // namespace
}  // namespace corvane::test

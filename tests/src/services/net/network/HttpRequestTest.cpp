// The query text of a user-centre request and its check value.
#include "services/net/network/HttpRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/json/JsonRecord.h"
#include "engine/platform/SettingsFile.h"
#include "services/net/network/HashHttpRequest.h"
#include "support/EngineTest.h"

namespace {

using Qel::Network::BaseRequestParam;
using Qel::Network::HashHttpRequest;
using Qel::Network::HttpRequest;
using Qel::Network::HttpRequestNo;

// Checks how a user-centre request becomes query text. Parameter objects are written as JSON and
// gathered into one array, which is encoded and placed last in the query. The check value is a
// keyed hash over the action, version, unencoded data, number and platform id. Its key comes from
// the settings or is passed in directly.
struct NameParam : BaseRequestParam {
    std::string name;
    int level = 0;
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("level", level);
    }
    std::string generatePara() const override { return km::json::Write(const_cast<NameParam&>(*this)); }
};

// Gives an empty text, which the data array leaves out. The plain base parameter is different: it
// gives an empty object and takes a place in the array.
struct EmptyJson : BaseRequestParam {
    std::string generatePara() const override { return {}; }
};

class HttpRequestTest : public km::test::EngineTest {};

TEST_F(HttpRequestTest, TheQueryJoinsItsPairsInOrderWithTheDataEncoded) {
    // The check needs a key, so the setting must be there before the query is built.
    km::SettingsFile::Set(HashHttpRequest::kKeySetting, "k");
    HttpRequest req(HttpRequestNo::Common_Http_Request, 105, "pid-7", "");
    auto param = std::make_shared<NameParam>();
    param->name = "a b&c=d";
    param->level = 3;
    req.appendPara(param);
    EXPECT_EQ(req.DataText(), R"([{"name":"a b&c=d","level":3}])");
    EXPECT_EQ(req.paramToJson(), R"({"name":"a b&c=d","level":3})");
    EXPECT_EQ(req.ParamMem(), param);

    // The check is taken over the raw JSON and not its encoded form. The number is 1, the value
    // used when toJson gets no store.
    const std::string crc = HashHttpRequest::ComputeRequestCheck(1, 105, req.DataText(), 1, "pid-7");
    ASSERT_EQ(crc.size(), 16u);
    // Encoding keeps the data in one pair: its own ampersand becomes %26 and its equals sign %3d,
    // so neither can split the query.
    EXPECT_EQ(req.toJson(nullptr),
              "act=1&no=1&v=105&crc=" + crc +
                  "&upf=pid-7&rv=1&cache=0&data=%5b%7b%22name%22%3a%22a+b%26c%3dd%22%2c%22"
                  "level%22%3a3%7d%5d");
    EXPECT_EQ(req.Parameters().at("data"), "%5b%7b%22name%22%3a%22a+b%26c%3dd%22%2c%22level%22%3a3%7d%5d");
}

TEST_F(HttpRequestTest, DataTextsAndParameters) {
    HttpRequest req(HttpRequestNo::Internal_Control, 1, "p", "https://example.test/u");
    EXPECT_EQ(req.Act(), -1);
    EXPECT_EQ(req.Url(), "https://example.test/u");
    EXPECT_EQ(req.paramToJson(), "");
    // Cuts out the last pair. With no parameter ever added the data is empty, without even the
    // brackets.
    EXPECT_EQ(req.toJson(nullptr).substr(req.toJson(nullptr).rfind('&')), "&data=");

    // A null parameter adds no element, but from here on the data is an array, if an empty one.
    req.appendPara(nullptr);
    EXPECT_EQ(req.DataText(), "[]");
    req.appendPara(std::make_shared<EmptyJson>());
    EXPECT_EQ(req.DataText(), "[]");
    EXPECT_EQ(req.paramToJson(), "");
    req.appendPara(std::make_shared<BaseRequestParam>());
    EXPECT_EQ(req.DataText(), "[{}]");

    // A missing value is refused and leaves no entry, while an empty one is accepted and stored.
    EXPECT_FALSE(req.setParameter("k", std::nullopt));
    EXPECT_EQ(req.Parameters().count("k"), 0u);
    EXPECT_TRUE(req.setParameter("k", ""));
    // Values are encoded as they are stored: the accented letter becomes %u00e9 and the blank a
    // plus sign.
    EXPECT_TRUE(req.setParameter("j", "\xC3\xA9 x"));
    EXPECT_EQ(req.Parameters().at("k"), "");
    EXPECT_EQ(req.Parameters().at("j"), "%u00e9+x");
}

TEST_F(HttpRequestTest, TheCheckIsFixedForFixedInputsAndFollowsEachOfThem) {
    // Each input goes into the message with its length in front: 1:3, 3:105, 4:[{}], 2:12 and
    // 3:pid, joined without separators. Eight bytes of the hash give the 16 hex digits.
    const std::string base = HashHttpRequest::ComputeRequestCheck("key", 3, 105, "[{}]", 12, "pid");
    EXPECT_EQ(base.size(), 16u);
    EXPECT_EQ(base.find_first_not_of("0123456789abcdef"), std::string::npos) << base;
    EXPECT_EQ(HashHttpRequest::ComputeRequestCheck("key", 3, 105, "[{}]", 12, "pid"), base);
    // HMAC-SHA-256 of "1:33:1054:[{}]2:123:pid" keyed by "key", its first 8 bytes.
    EXPECT_EQ(base, "0e59d3b831a6657c");

    struct Case {
        const char* what;
        std::string check;
    };
    // Each row changes one input, except the border row, which moves a digit from the number to
    // the data. Simply joined, both would read [{}]12. With lengths they differ: 4:[{}]2:12
    // against 5:[{}]11:2.
    const Case changed[] = {
        {"act", HashHttpRequest::ComputeRequestCheck("key", 4, 105, "[{}]", 12, "pid")},
        {"version", HashHttpRequest::ComputeRequestCheck("key", 3, 106, "[{}]", 12, "pid")},
        {"data", HashHttpRequest::ComputeRequestCheck("key", 3, 105, "[{ }]", 12, "pid")},
        {"number", HashHttpRequest::ComputeRequestCheck("key", 3, 105, "[{}]", 13, "pid")},
        {"platform id", HashHttpRequest::ComputeRequestCheck("key", 3, 105, "[{}]", 12, "pie")},
        {"key", HashHttpRequest::ComputeRequestCheck("kez", 3, 105, "[{}]", 12, "pid")},
        // A value moved across the border of two inputs is another message.
        {"border", HashHttpRequest::ComputeRequestCheck("key", 3, 105, "[{}]1", 2, "pid")},
    };
    std::set<std::string> seen{base};
    for (const Case& c : changed) {
        EXPECT_EQ(c.check.size(), 16u) << c.what;
        // The set starts with the base value, so an insert fails if a check equals the base or
        // that of an earlier row.
        EXPECT_TRUE(seen.insert(c.check).second) << c.what << " did not change the check";
    }

    // Without a key the result is an empty text, not a hash made with an empty key.
    EXPECT_EQ(HashHttpRequest::ComputeRequestCheck("", 3, 105, "[{}]", 12, "pid"), "");
    EXPECT_EQ(HashHttpRequest::ComputeRequestCheck(3, 105, "[{}]", 12, "pid"), "")
        << "no key in the settings";
    km::SettingsFile::Set(HashHttpRequest::kKeySetting, "key");
    // The form without a key argument reads the setting at each call, so the key set here takes
    // effect at once.
    EXPECT_EQ(HashHttpRequest::ComputeRequestCheck(3, 105, "[{}]", 12, "pid"), base);
}

}  // namespace

// Billing records: what a purchase reads as after its post-processing, arrays of them, the
// 64-bit purchase time, and billing text that is not JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/jbridge/JObject.h"
#include "engine/loop/FrameLoop.h"
#include "services/bridge/AppProxy.h"
#include "services/bridge/Daemon.h"
#include "services/bridge/EventAgent.h"
#include "services/bridge/JsonArray.h"
#include "services/bridge/ProductDetails.h"
#include "services/bridge/Purchase.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

// Adds no state of its own; the log helpers used below come from EngineTest.
class BillingTest : public EngineTest {};

TEST_F(BillingTest, APurchaseReadsAsItsPostProcessedRecord) {
    // One JSON text and the fields expected after parsing. A token of nullopt means the text had
    // neither token nor purchaseToken.
    struct Case {
        const char* json;
        int32_t state;
        int32_t quantity;
        std::vector<std::string> productIds;
        std::optional<std::string> token;
    };
    // The rows cover the defaults and the precedence: state 4 reads as PENDING while 0, 1 and an
    // absent state read as PURCHASED, and an absent quantity becomes 1. The record's own token
    // wins over purchaseToken, and a single productId is appended after the listed ones, giving a
    // then b.
    const std::vector<Case> cases = {
        {R"({"purchaseState":4,"productId":"w1","purchaseToken":"pt"})",
         PurchaseStateCode::PENDING,
         1,
         {"w1"},
         "pt"},
        {R"({"purchaseState":0,"quantity":2,"token":"own","purchaseToken":"pt"})",
         PurchaseStateCode::PURCHASED,
         2,
         {},
         "own"},
        {R"({"purchaseState":1,"productIds":["a"],"productId":"b"})",
         PurchaseStateCode::PURCHASED,
         1,
         {"a", "b"},
         std::nullopt},
        {R"({})", PurchaseStateCode::PURCHASED, 1, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::optional<Purchase> p = Purchase::FromJson(c.json);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->purchaseState, c.state);
        EXPECT_EQ(p->quantity, c.quantity);
        EXPECT_EQ(p->productIds, c.productIds);
        EXPECT_FALSE(p->productId) << "moved into productIds";
        EXPECT_EQ(p->token, c.token);
    }
}

TEST_F(BillingTest, ArraysKeepTheirOrderAndEveryElementIsProcessed) {
    // Element A has no quantity and gets 1; element B has only purchaseToken and gets it as its
    // token. Both show that the post-processing runs inside arrays too.
    auto two = Purchase::FromJsonArray(
        R"({"items":[{"orderId":"A","purchaseState":4},{"orderId":"B","quantity":3,"purchaseToken":"t"}]})");
    ASSERT_TRUE(two);
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ((*two)[0].orderId, "A");
    EXPECT_EQ((*two)[0].purchaseState, PurchaseStateCode::PENDING);
    EXPECT_EQ((*two)[0].quantity, 1);
    EXPECT_EQ((*two)[1].orderId, "B");
    EXPECT_EQ((*two)[1].quantity, 3);
    EXPECT_EQ((*two)[1].token, "t");
    // An empty list is a successful parse: the optional holds a vector with no elements, which
    // differs from an empty optional.
    auto none = Purchase::FromJsonArray(R"({"items":[]})");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    // The price of 9990000000000 micros is far above the 32-bit limit of 2147483647, so a narrower
    // field could not return it unchanged.
    auto products = JsonArray<ProductDetails>::FromJson(
        R"({"items":[{"productId":"w1","priceAmountMicros":9990000000000,"formattedPrice":"$0.99"}]})");
    ASSERT_TRUE(products);
    ASSERT_EQ(products->items.size(), 1u);
    EXPECT_EQ(products->items[0].priceAmountMicros, 9990000000000);
}

// 1735689600123 does not fit in 32 bits either. The test also wants no log line about the field,
// so the value must be read without complaint.
TEST_F(BillingTest, AStoreTimeInMillisecondsIsKeptWhole) {
    auto p = Purchase::FromJson(R"({"orderId":"GPA.1","purchaseTime":1735689600123})");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->purchaseTime, 1735689600123);
    EXPECT_EQ(p->orderId, "GPA.1") << "the purchase is kept, not dropped for its time";
    EXPECT_EQ(CountLog("purchaseTime"), 0);
}

TEST_F(BillingTest, TextThatIsNotJsonIsOneLineNamingTheCallbackAndNoEvent) {
    Daemon::Init();
    // All three events share this counter, so a broken text reaching any of them would spoil the
    // final count of 1.
    int events = 0;
    EventAgent::onPurchasesUpdated().Add([&events](const std::vector<Purchase>&) { ++events; });
    EventAgent::onPurchaseCompleted().Add([&events](const Purchase&) { ++events; });
    EventAgent::onProductDetailsListResponse().Add(
        [&events](const std::vector<ProductDetails>&) { ++events; });
    jni::Ref proxy = AppProxy::Make();
    for (const char* callback :
         {"onPurchasesUpdated", "onPurchaseCompleted", "onProductDetailsListResponse"}) {
        SCOPED_TRACE(callback);
        // Clearing per callback lets the size check below mean one line for this callback alone.
        ClearLog();
        // The text stops inside the items array, so it cannot be parsed as JSON.
        const jni::Value broken[] = {std::string("{\"items\": [")};
        proxy->Call(callback, broken);
        ASSERT_EQ(LogLines().size(), 1u);
        EXPECT_NE(LogLines()[0].text.find(callback), std::string::npos);
        EXPECT_EQ(Daemon::Pending(), 0u) << "nothing queued";
    }
    // A well-formed purchase proves that the subscriptions work; otherwise a count of zero for the
    // broken texts would say nothing.
    const jni::Value good[] = {std::string(R"({"orderId":"A"})")};
    proxy->Call("onPurchaseCompleted", good);
    // One frame is enough to run the queued event; the second would expose a stray extra one.
    FrameLoop::Step(2);
    EXPECT_EQ(events, 1);
}

}  // namespace
}  // namespace km::test

// The billing callbacks' JSON: every purchase read from an array is post-processed (a purchased or
// pending state, its single product id moved into the list, no zero quantity), and writing a read
// purchase and reading it back gives the same record.
#include "../FuzzTarget.h"
#include "services/bridge/JsonArray.h"
#include "services/bridge/ProductDetails.h"
#include "services/bridge/Purchase.h"

KM_FUZZ_TARGET(billing_json) {
    const std::string_view text = km::fuzz::Text(input);
    if (auto list = Purchase::FromJsonArray(text)) {
        for (const Purchase& p : *list) {
            FUZZ_CHECK(p.purchaseState == PurchaseStateCode::PURCHASED ||
                       p.purchaseState == PurchaseStateCode::PENDING);
            FUZZ_CHECK(!p.productId);
            FUZZ_CHECK(p.quantity != 0);
            FUZZ_CHECK(!p.purchaseToken || p.token);
            const std::string written = km::json::Write(p);
            auto back = km::json::Read<Purchase>(written);
            FUZZ_CHECK(back && km::json::Write(*back) == written);
        }
    }
    if (auto one = Purchase::FromJson(text)) FUZZ_CHECK(!one->productId && one->quantity != 0);
    if (auto products = JsonArray<ProductDetails>::FromJson(text)) {
        const std::string written = km::json::Write(*products);
        auto back = JsonArray<ProductDetails>::FromJson(written);
        FUZZ_CHECK(back && km::json::Write(*back) == written);
    }
}

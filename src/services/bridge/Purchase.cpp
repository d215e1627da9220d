/*
 * Reads purchases in two steps: km::json::Read fills the raw fields, then postAfterJsonParsing
 * rewrites them in place, so single and list reads give records of the same shape.
 */
#include "services/bridge/Purchase.h"

#include "services/bridge/JsonArray.h"

void Purchase::postAfterJsonParsing() {
    if (quantity == 0) quantity = 1;
    purchaseState = purchaseState == 4 ? PurchaseStateCode::PENDING : PurchaseStateCode::PURCHASED;
    // The reset keeps a second pass from appending the id again; ids already in productIds stay
    // ahead of it.
    if (productId) {
        productIds.push_back(*productId);
        productId.reset();
    }
    if (!token) token = purchaseToken;
}

std::optional<Purchase> Purchase::FromJson(std::string_view originalJson) {
    std::optional<Purchase> p = km::json::Read<Purchase>(originalJson);
    if (p) p->postAfterJsonParsing();
    return p;
}

std::optional<std::vector<Purchase>> Purchase::FromJsonArray(std::string_view jsonArrayStr) {
    std::optional<JsonArray<Purchase>> a = JsonArray<Purchase>::FromJson(jsonArrayStr);
    if (!a) return std::nullopt;
    for (Purchase& p : a->items)
        p.postAfterJsonParsing();
    return std::move(a->items);
}

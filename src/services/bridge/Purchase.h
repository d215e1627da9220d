#pragma once
// Purchase: one store purchase as the billing callbacks report it, read from JSON and then
// post-processed (postAfterJsonParsing): quantity 0 becomes 1, the store's raw state 4 becomes
// PENDING and any other PURCHASED, a single "productId" moves into "productIds", and a missing
// "token" takes "purchaseToken".
//
// "purchaseTime" is read as 64 bits: store times are milliseconds since 1970, past the 32-bit
// range, and a narrower field would refuse them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "services/bridge/BillingCodes.h"

struct Purchase {
    int32_t purchaseState = 0;
    int32_t quantity = 0;
    int64_t purchaseTime = 0;
    std::optional<std::string> obfuscatedAccountId;
    std::optional<std::string> obfuscatedProfileId;
    std::optional<std::string> developerPayload;
    std::optional<std::string> orderId;
    std::optional<std::string> packageName;
    std::optional<std::string> purchaseToken;
    std::optional<std::string> token;
    bool acknowledged = false;
    bool autoRenewing = false;
    std::vector<std::string> productIds;
    std::optional<std::string> productId;

    template <class V>
    void Fields(V& v) {
        v("purchaseState", purchaseState);
        v("quantity", quantity);
        v("purchaseTime", purchaseTime);
        v("obfuscatedAccountId", obfuscatedAccountId);
        v("obfuscatedProfileId", obfuscatedProfileId);
        v("developerPayload", developerPayload);
        v("orderId", orderId);
        v("packageName", packageName);
        v("purchaseToken", purchaseToken);
        v("token", token);
        v("acknowledged", acknowledged);
        v("autoRenewing", autoRenewing);
        v("productIds", productIds);
        v("productId", productId);
    }

    void postAfterJsonParsing();

    // One purchase, post-processed; nothing (one log line) when the text is not a JSON object.
    static std::optional<Purchase> FromJson(std::string_view originalJson);
    // {"items": [...]}, every element post-processed in order; nothing when the text is not a
    // JSON object.
    static std::optional<std::vector<Purchase>> FromJsonArray(std::string_view jsonArrayStr);
};

#pragma once
// The code tables of the store's billing records: the state of a purchase after reading, and
// the billing response codes of the purchase-error callback.

#include <cstdint>

struct PurchaseStateCode {
    static constexpr int32_t UNSPECIFIED = 0;
    static constexpr int32_t PURCHASED = 1;
    static constexpr int32_t PENDING = 2;
};

struct ErrorCode {
    static constexpr int32_t SERVICE_TIMEOUT = -3;
    static constexpr int32_t FEATURE_NOT_SUPPORTED = -2;
    static constexpr int32_t SERVICE_DISCONNECTED = -1;
    static constexpr int32_t OK = 0;
    static constexpr int32_t USER_CANCELED = 1;
    static constexpr int32_t SERVICE_UNAVAILABLE = 2;
    static constexpr int32_t BILLING_UNAVAILABLE = 3;
    static constexpr int32_t ITEM_UNAVAILABLE = 4;
    static constexpr int32_t DEVELOPER_ERROR = 5;
    static constexpr int32_t ERROR = 6;
    static constexpr int32_t ITEM_ALREADY_OWNED = 7;
    static constexpr int32_t ITEM_NOT_OWNED = 8;
    static constexpr int32_t NETWORK_ERROR = 12;
};

#pragma once
// ProductDetails: one store product as the product-list callback reports it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/JsonRecord.h"

struct ProductDetails {
    std::optional<std::string> productId;
    std::optional<std::string> productType;
    std::optional<std::string> name;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> formattedPrice;  // price with currency, as shown to the player
    int64_t priceAmountMicros = 0;              // millionths of the currency unit
    std::optional<std::string> priceCurrencyCode;

    template <class V>
    void Fields(V& v) {
        v("productId", productId);
        v("productType", productType);
        v("name", name);
        v("title", title);
        v("description", description);
        v("formattedPrice", formattedPrice);
        v("priceAmountMicros", priceAmountMicros);
        v("priceCurrencyCode", priceCurrencyCode);
    }

    // One product, not post-processed; nothing when the text is not a JSON object.
    static std::optional<ProductDetails> FromJson(std::string_view jsonStr) {
        return km::json::Read<ProductDetails>(jsonStr);
    }
};

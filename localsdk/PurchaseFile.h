#pragma once
// The local SDK's owned purchases, kept in "localsdk/purchases.json" under the persistent folder
// as {"items": [purchase, ...]}, each purchase the JSON the SDK sent when it completed (with at
// least a text "productId", "orderId" and "purchaseToken" and an integer "purchaseTime").
//
// Read: a missing file is no purchases. A file that is not such a document is damaged: it is
// moved aside to "purchases.json.bad" (replacing an older one) with one error line, and reads
// as no purchases. Written whole through the atomic writer, so a crash mid-write keeps the old
// file.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace localsdk {

using PurchaseJson = nlohmann::ordered_json;

// Parses the file's text; false with the reason when it is damaged (`out` is then empty).
bool ParsePurchases(std::string_view text, std::vector<PurchaseJson>& out, std::string& why);
std::string SerializePurchases(const std::vector<PurchaseJson>& purchases);

// Reads the file (see the header note).
std::vector<PurchaseJson> LoadPurchases(const std::filesystem::path& file);
bool SavePurchases(const std::filesystem::path& file, const std::vector<PurchaseJson>& purchases);

}  // namespace localsdk

#include "localsdk/PurchaseFile.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/json/JsonText.h"
#include "engine/platform/AtomicWrite.h"
#include "engine/platform/FileIO.h"

namespace localsdk {

namespace {

bool IsText(const PurchaseJson& p, const char* key) {
    auto it = p.find(key);
    return it != p.end() && it->is_string();
}

}  // namespace

bool ParsePurchases(std::string_view text, std::vector<PurchaseJson>& out, std::string& why) {
    out.clear();
    auto doc = km::json::ParseText<PurchaseJson>(text, why);
    if (!doc) return false;
    if (!doc->is_object() || !doc->contains("items") || !(*doc)["items"].is_array()) {
        why = "not an object with a list \"items\"";
        return false;
    }
    std::vector<PurchaseJson> items;
    for (const PurchaseJson& p : (*doc)["items"]) {
        if (!p.is_object() || !IsText(p, "productId") || !IsText(p, "orderId") ||
            !IsText(p, "purchaseToken") || !p.contains("purchaseTime") ||
            !p["purchaseTime"].is_number_integer()) {
            why = "a purchase lacks its product id, order id, token or time";
            return false;
        }
        items.push_back(p);
    }
    out = std::move(items);
    return true;
}

std::string SerializePurchases(const std::vector<PurchaseJson>& purchases) {
    PurchaseJson doc = {{"items", PurchaseJson::array()}};
    for (const PurchaseJson& p : purchases)
        doc["items"].push_back(p);
    return doc.dump();
}

std::vector<PurchaseJson> LoadPurchases(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::string text, why;
    std::vector<PurchaseJson> out;
    if (km::TryReadFile(file, text, why) && ParsePurchases(text, out, why)) return out;
    const auto aside = file.string() + ".bad";
    std::filesystem::rename(file, aside, ec);
    km::Log::Errorf("localsdk: {} is damaged ({}), moved aside to {}", file.string(), why, aside);
    return {};
}

bool SavePurchases(const std::filesystem::path& file, const std::vector<PurchaseJson>& purchases) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return km::WriteFileAtomic(file, SerializePurchases(purchases));
}

}  // namespace localsdk

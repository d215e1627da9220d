// The local SDK's purchase file: a file the reader accepts survives being written and read back;
// a refused one says why, reads as no purchases and is moved aside, never left in place.
#include <fstream>

#include "../FuzzTarget.h"
#include "localsdk/PurchaseFile.h"

KM_FUZZ_TARGET(purchases_file) {
    const std::string_view text = km::fuzz::Text(input);
    std::vector<localsdk::PurchaseJson> first;
    std::string why;
    const bool accepted = localsdk::ParsePurchases(text, first, why);
    if (accepted) {
        std::vector<localsdk::PurchaseJson> second;
        FUZZ_CHECK(localsdk::ParsePurchases(localsdk::SerializePurchases(first), second, why));
        FUZZ_CHECK(second == first);
    } else {
        FUZZ_CHECK(!why.empty() && first.empty());
    }
    const auto file = km::fuzz::EmptyFolder() / "purchases.json";
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    const auto loaded = localsdk::LoadPurchases(file);
    FUZZ_CHECK(loaded.size() == first.size());
    FUZZ_CHECK(std::filesystem::exists(file) == accepted);
    FUZZ_CHECK(std::filesystem::exists(file.string() + ".bad") == !accepted);
}

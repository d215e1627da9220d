// The level-progress record of "usr.bin" as plain JSON: a text the record accepts holds exactly
// the values it read, and writing the record back reads to the same record.
#include <nlohmann/json.hpp>

#include "../FuzzTarget.h"
#include "data/store/LocalUserData.h"

KM_FUZZ_TARGET(usr_record) {
    using namespace Qel::Data;
    LocalUserData first;
    std::string why;
    if (!first.FromJson(km::fuzz::Text(input), why)) {
        FUZZ_CHECK(!why.empty());
        return;
    }
    // Every integer the record took is the document's number, not a wrapped one.
    const auto doc = nlohmann::json::parse(km::fuzz::Text(input), nullptr, false);
    if (auto u = doc.find("user"); u != doc.end() && u->is_object()) {
        auto same = [&](const char* key, int64_t value) {
            auto it = u->find(key);
            if (it == u->end() || it->is_null()) return true;
            return it->is_number_integer() &&
                   !(it->is_number_unsigned() && it->get<uint64_t>() > INT64_MAX) &&
                   it->get<int64_t>() == value;
        };
        FUZZ_CHECK(same("mute", first.user.mute));
        FUZZ_CHECK(same("level", first.user.level));
        FUZZ_CHECK(same("levelPractice", first.user.levelPractice));
    }
    const std::string text = first.ToJson();
    LocalUserData second;
    FUZZ_CHECK(second.FromJson(text, why));
    FUZZ_CHECK(second.user == first.user);
    FUZZ_CHECK(second.ToJson() == text);
}

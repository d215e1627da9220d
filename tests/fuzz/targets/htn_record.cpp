// The numbers record of "htn.bin" as plain JSON: a text it accepts writes back to a text that
// reads to the same numbers.
#include "../FuzzTarget.h"
#include "services/net/network/HttpData_No.h"

KM_FUZZ_TARGET(htn_record) {
    Qel::Network::HttpData_No first;
    std::string why;
    if (!first.FromJson(km::fuzz::Text(input), why)) {
        FUZZ_CHECK(!why.empty());
        return;
    }
    const std::string text = first.ToJson();
    Qel::Network::HttpData_No second;
    FUZZ_CHECK(second.FromJson(text, why));
    FUZZ_CHECK(second.httpNo == first.httpNo);
    FUZZ_CHECK(second.ToJson() == text);
}

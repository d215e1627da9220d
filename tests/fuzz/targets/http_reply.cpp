// A service reply of the JSON web client's typed requests: decoding calls back exactly once, and
// every answer but a decoded success carries an empty record.
#include "../FuzzTarget.h"
#include "services/net/HttpClient.h"

namespace {

struct Item {
    int id = 0;
    std::string name;
    std::vector<double> values;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("values", values);
    }
};

}  // namespace

KM_FUZZ_TARGET(http_reply) {
    const std::string text(km::fuzz::Text(input));
    for (const bool failed : {false, true}) {
        int calls = 0;
        corvane::HttpClient::OnJsonRespond<Item>(
            text, failed, [&](int32_t ecode, const std::string& why, Item data) {
                ++calls;
                // Anything but a decoded success (ecode 0, no text) comes with an empty record.
                if (ecode != 0 || !why.empty())
                    FUZZ_CHECK(data.id == 0 && data.name.empty() && data.values.empty());
                if (failed) FUZZ_CHECK(ecode == -1 && why == text);
            });
        FUZZ_CHECK(calls == 1);
    }
}

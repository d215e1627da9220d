#include "engine/jbridge/JString.h"

#include <atomic>

#include "engine/jbridge/JObject.h"

namespace km::jni {

namespace {

std::atomic<int64_t> gLive{0};

class StringObject final : public Object {
public:
    explicit StringObject(std::string_view text) : Object("java.lang.String"), text_(text) {}
    std::string Text() const override { return text_; }
    std::atomic<bool> released{false};

private:
    std::string text_;
};

}  // namespace

Ref NewString(std::string_view text) {
    gLive.fetch_add(1);
    return std::make_shared<StringObject>(text);
}

void DeleteLocalRef(Ref& ref) {
    if (auto* s = dynamic_cast<StringObject*>(ref.get()); s && !s->released.exchange(true))
        gLive.fetch_sub(1);
    ref.reset();
}

int64_t LiveLocalRefs() {
    return gLive.load();
}

}  // namespace km::jni

/*
 * Makes Java string objects and counts those not yet released. The count follows NewString and
 * DeleteLocalRef, not object lifetime: merely dropping a handle leaves it unchanged.
 */
#include "engine/jbridge/JString.h"

#include <atomic>

#include "engine/core/Resettable.h"

#include "engine/jbridge/JObject.h"

namespace km::jni {

namespace {

// Strings made and not released; the reset ("km.jbridge.strings") starts the count again.
std::atomic<int64_t>& Live() {
    static Resettable<std::atomic<int64_t>> live("km.jbridge.strings", ResetLayer::Systems,
                                                 [](std::atomic<int64_t>& n) { n.store(0); });
    return *live;
}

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
    Live().fetch_add(1);
    return std::make_shared<StringObject>(text);
}

void DeleteLocalRef(Ref& ref) {
    // The atomic exchange lets only the first release count: with two handles to one string,
    // deleting both lowers the count by one. Other objects just have their handle nulled.
    if (auto* s = dynamic_cast<StringObject*>(ref.get()); s && !s->released.exchange(true))
        Live().fetch_sub(1);
    ref.reset();
}

int64_t LiveLocalRefs() {
    return Live().load();
}

}  // namespace km::jni

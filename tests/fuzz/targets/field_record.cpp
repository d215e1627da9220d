// The field record messages: bytes that parse re-encode to bytes that parse to the same
// message, with nothing unknown kept; bytes that do not parse leave the message empty.
#include "../FuzzTarget.h"
#include "targets/fields/FieldRecord.h"

KM_FUZZ_TARGET(field_record) {
    using corvane::FieldRecord;
    FieldDataArray array;
    array.add_f()->set_id(99);  // parsing replaces what was there
    if (!FieldRecord::Parse(km::fuzz::Text(input), array)) {
        FUZZ_CHECK(array.ByteSizeLong() == 0);
        return;
    }
    FUZZ_CHECK(array.GetReflection()->GetUnknownFields(array).empty());
    const std::string once = array.SerializeAsString();
    FieldDataArray again;
    FUZZ_CHECK(FieldRecord::Parse(once, again));
    FUZZ_CHECK(again.SerializeAsString() == once);
    FUZZ_CHECK(FieldRecord::Hash(again) == FieldRecord::Hash(array));
    for (const FieldData& f : array.f())
        FUZZ_CHECK(f.GetReflection()->GetUnknownFields(f).empty());
}

// The geolocation services' replies: any text reads (an unreadable one as an empty record), and
// what was read survives being written and read back.
#include "../FuzzTarget.h"
#include "engine/json/JsonRecord.h"
#include "services/net/GMS.h"

KM_FUZZ_TARGET(geo_reply) {
    const std::string_view text = km::fuzz::Text(input);
    const PrimaryGeo first = ReadPrimaryGeo(text);
    const std::string firstText = km::json::Write(first);
    FUZZ_CHECK(km::json::Write(ReadPrimaryGeo(firstText)) == firstText);
    const SecondaryGeo second = ReadSecondaryGeo(text);
    const std::string secondText = km::json::Write(second);
    FUZZ_CHECK(km::json::Write(ReadSecondaryGeo(secondText)) == secondText);
}

// "player.bin" decode and re-encode: a record that decodes encodes to bytes that decode to the
// same record; one that does not leaves the record empty.
#include "../FuzzTarget.h"
#include "data/player/PlayerInfoExtension.h"

KM_FUZZ_TARGET(player_record) {
    using corvane::PlayerInfoExtension;
    corvane::data::PlayerInfo info;
    info.set_hp(99);  // Decode replaces what was there
    if (!PlayerInfoExtension::Decode(km::fuzz::Text(input), info)) {
        FUZZ_CHECK(info.ByteSizeLong() == 0);
        return;
    }
    const std::string once = PlayerInfoExtension::Encode(info);
    corvane::data::PlayerInfo again;
    FUZZ_CHECK(PlayerInfoExtension::Decode(once, again));
    FUZZ_CHECK(PlayerInfoExtension::Encode(again) == once);
}

// The automatic player's file of shots: a file that parses has positive levels and, for every
// shot that is not a miss, a collider name without blanks.
#include "../FuzzTarget.h"
#include "tools/AutoPlayer.h"

KM_FUZZ_TARGET(autoplay_file) {
    std::string error;
    const auto plan = AutoPlayer::Parse(std::string(km::fuzz::Text(input)), error);
    if (!plan) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    for (const auto& [level, shots] : *plan) {
        FUZZ_CHECK(level > 0);
        for (const AutoPlayer::Shot& s : shots)
            if (!s.miss) FUZZ_CHECK(!s.hit.collider.empty() && s.hit.collider.find(' ') == std::string::npos);
    }
}

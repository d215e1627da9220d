// The runner's input script: a script that parses has every action in range, in line order.
#include <cmath>

#include "../FuzzTarget.h"
#include "engine/input/InputScript.h"

// Parses the input as a script and walks the accepted actions in order, checking each one's
// timing, finger and points; a refused script ends the run with nothing checked.
KM_FUZZ_TARGET(input_script) {
    auto script = km::InputScript::Parse(km::fuzz::Text(input), "fuzz");
    if (!script) return;
    int line = 0;
    for (const km::InputAction& a : script->Actions()) {
        using T = km::InputAction::Type;
        FUZZ_CHECK(a.line > line);
        line = a.line;
        FUZZ_CHECK(a.byTime ? std::isfinite(a.time) && a.time >= 0 : a.frame >= 1);
        FUZZ_CHECK(a.finger >= 0 && a.finger <= 99);
        for (const auto& p : a.points)
            FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
        if (a.type == T::Drag) FUZZ_CHECK(a.frames >= 1 && a.points.size() >= 2);
        if (a.type == T::TapButton) FUZZ_CHECK(!a.path.empty());
        if (a.type == T::Down || a.type == T::Move || a.type == T::Tap) FUZZ_CHECK(a.points.size() == 1);
    }
}

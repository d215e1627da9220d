// The project's layer table: a table that loads is consistent (names and indexes agree, the
// matrix is symmetric, "Untagged" comes first); one that does not leaves the table as it was.
#include "engine/scene/Layers.h"
#include "../FuzzTarget.h"

KM_FUZZ_TARGET(layers) {
    using km::Layers;
    FUZZ_CHECK(
        Layers::LoadFromText(R"({"layers": ["Default", "Old"], "collision": {"ignore": [["Old", "Old"]]}})"));
    if (!Layers::LoadFromText(km::fuzz::Text(input), "fuzz")) {
        FUZZ_CHECK(Layers::LayerToName(1) == "Old" && !Layers::Collides(1, 1) && Layers::Collides(0, 1));
        return;
    }
    FUZZ_CHECK(!Layers::Tags().empty() && Layers::Tags().front() == "Untagged");
    for (int a = 0; a < Layers::kCount; ++a) {
        const std::string& name = Layers::LayerToName(a);
        if (!name.empty()) {
            const int first = Layers::NameToLayer(name);
            FUZZ_CHECK(first >= 0 && first <= a && Layers::LayerToName(first) == name);
        }
        for (int b = 0; b < Layers::kCount; ++b)
            FUZZ_CHECK(Layers::Collides(a, b) == Layers::Collides(b, a));
    }
    const int r = Layers::IgnoreRaycastLayer();
    FUZZ_CHECK(r >= -1 && r < Layers::kCount);
}

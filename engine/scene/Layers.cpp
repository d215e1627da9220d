/*
 * Answers layer, tag and collision queries from a single shared table that is built with defaults
 * on first use. A load parses the text into a separate local table and moves that over the shared
 * one only when the whole document was accepted, so a rejected document changes nothing. Names and
 * tags are handed out as references into the shared table, so a later load or reset changes what a
 * kept reference shows.
 */
#include "engine/scene/Layers.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/json/JsonText.h"

namespace km {
namespace {

struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::vector<std::string> tags;
    // Index 2 matches the default name table; -1 means no layer is reserved.
    int ignoreRaycast = 2;
    std::array<uint32_t, Layers::kCount> collides{};  // bit b of collides[a]: a and b collide
};

// Slots without a name here, such as 3 and 6 to 31, stay empty strings, which the lookups treat as
// unused.
LayerTable MakeDefault() {
    LayerTable t;
    t.names[0] = "Default";
    t.names[1] = "TransparentFX";
    t.names[2] = "Ignore Raycast";
    t.names[4] = "Water";
    t.names[5] = "UI";
    t.tags = {"Untagged"};
    t.collides.fill(0xFFFFFFFFu);
    return t;
}

LayerTable& Table() {
    static Resettable<LayerTable> table("km.scene.layers", ResetLayer::Scene, MakeDefault);
    return *table;
}

// LayerToName returns a reference, so its out-of-range answer needs a string that outlives the
// call.
const std::string kEmpty;

}  // namespace

bool Layers::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Errorf("Layers: cannot read {}", file.string());
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadFromText(ss.str(), file.string());
}

namespace {

// The table a document describes; false with `why` set when it is not a layers document.
bool ReadTable(const nlohmann::json& doc, LayerTable& t, std::string& why) {
    // On a value that is not an object, find yields end() instead of throwing, so it can run ahead
    // of the is_object check.
    auto layers = doc.find("layers");
    if (!doc.is_object() || layers == doc.end() || !layers->is_array() || layers->size() > Layers::kCount) {
        why = "not a layers document (expects up to 32 names in \"layers\")";
        return false;
    }
    // Listed pairs only clear bits later, so the matrix has to start with all pairs colliding.
    t.collides.fill(0xFFFFFFFFu);
    for (size_t i = 0; i < layers->size(); ++i) {
        if (!(*layers)[i].is_string()) {
            why = fmt::format("layer {} is not a name", i);
            return false;
        }
        t.names[i] = (*layers)[i].get<std::string>();
    }
    // An empty name gives -1 instead of matching the first unused slot; with duplicate names the
    // lowest index wins.
    auto index = [&](const std::string& name) {
        for (int i = 0; i < Layers::kCount; ++i)
            if (!name.empty() && t.names[i] == name) return i;
        return -1;
    };
    // A missing, non-string or unknown name leaves -1, and DefaultRaycastMask then excludes no
    // layer.
    t.ignoreRaycast = -1;
    if (auto r = doc.find("ignoreRaycastLayer"); r != doc.end() && r->is_string())
        t.ignoreRaycast = index(r->get<std::string>());
    if (auto tags = doc.find("tags"); tags != doc.end() && tags->is_array()) {
        for (auto& tag : *tags)
            if (tag.is_string()) t.tags.push_back(tag.get<std::string>());
    }
    // "Untagged" is kept at the front even if the document omits it: ["Player"] becomes
    // ["Untagged", "Player"].
    if (t.tags.empty() || t.tags.front() != "Untagged") t.tags.insert(t.tags.begin(), "Untagged");
    auto collision = doc.find("collision");
    if (collision == doc.end() || !collision->is_object()) return true;
    auto ignore = collision->find("ignore");
    if (ignore == collision->end() || ignore->is_null()) return true;
    if (!ignore->is_array()) {
        why = "\"collision\" \"ignore\" is not a list of layer pairs";
        return false;
    }
    for (auto& pair : *ignore) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            why = "a collision pair is not two layer names";
            return false;
        }
        int a = index(pair[0].get<std::string>()), b = index(pair[1].get<std::string>());
        if (a < 0 || b < 0) {
            why = fmt::format("unknown layer in collision pair [{}, {}]", pair[0].get<std::string>(),
                              pair[1].get<std::string>());
            return false;
        }
        // Both directions are cleared to keep the matrix symmetric. For layers 4 and 5, row 4
        // loses bit 5 (0xFFFFFFDF) and row 5 loses bit 4 (0xFFFFFFEF).
        t.collides[a] &= ~(1u << b);
        t.collides[b] &= ~(1u << a);
    }
    return true;
}

}  // namespace

bool Layers::LoadFromText(std::string_view text, std::string_view source) {
    std::string why;
    // Starts blank rather than from MakeDefault, so built-in names do not survive in slots the
    // document leaves out.
    LayerTable t;
    auto doc = json::ParseText<nlohmann::json>(text, why);
    bool ok = false;
    if (doc) {
        try {
            ok = ReadTable(*doc, t, why);
        } catch (const nlohmann::json::exception& e) {
            why = json::Describe(e);
        }
    }
    if (!ok) {
        Log::Errorf("Layers: {}: {}; the layer table is unchanged", source, why);
        return false;
    }
    Table() = std::move(t);
    return true;
}

const std::string& Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return kEmpty;
    return Table().names[layer];
}

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& t = Table();
    for (int i = 0; i < kCount; ++i)
        if (t.names[i] == name) return i;
    return -1;
}

// Each known name sets the bit of its index: "Default" and "UI" in the default table give 1 | 32 =
// 33. If no name is known the mask is 0.
uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int i = NameToLayer(n);
        if (i >= 0) mask |= 1u << i;
    }
    return mask;
}

int Layers::IgnoreRaycastLayer() {
    return Table().ignoreRaycast;
}

uint32_t Layers::DefaultRaycastMask() {
    int r = Table().ignoreRaycast;
    // Shifting by a negative count is undefined, hence the separate case. With layer 2 reserved
    // the mask is 0xFFFFFFFB.
    return r < 0 ? 0xFFFFFFFFu : ~(1u << r);
}

bool Layers::IsTag(std::string_view tag) {
    for (auto& t : Table().tags)
        if (t == tag) return true;
    return false;
}

const std::vector<std::string>& Layers::Tags() {
    return Table().tags;
}

bool Layers::Collides(int a, int b) {
    if (a < 0 || b < 0 || a >= kCount || b >= kCount) return false;
    return (Table().collides[a] >> b) & 1u;
}

// Writes both rows so that Collides(a, b) and Collides(b, a) agree; an index outside 0..31 is
// ignored without a log line.
void Layers::SetCollides(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kCount || b >= kCount) return;
    auto& c = Table().collides;
    if (collide) {
        c[a] |= 1u << b;
        c[b] |= 1u << a;
    } else {
        c[a] &= ~(1u << b);
        c[b] &= ~(1u << a);
    }
}

void Layers::Reset() {
    Table() = MakeDefault();
}

}  // namespace km

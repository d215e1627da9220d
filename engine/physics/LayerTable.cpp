/*
 * Keeps the layer names, the tags, the layer left out of default queries and a collision matrix
 * with one 32-bit row per layer. Load reads a file and hands its text to Parse, which fills a
 * fresh table and gives up at the first fault it reports, so a caller never receives a half-read
 * one. Layers named in the text are resolved through NameToLayer, which is why the names are read
 * first. Layer numbers out of range get a neutral answer or are ignored.
 */
#include "engine/physics/LayerTable.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace km {

namespace {

bool ValidLayer(int layer) {
    return layer >= 0 && layer < LayerTable::kLayerCount;
}

// LayerToName returns a reference, so the empty answer needs an object that outlives the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

}  // namespace

LayerTable::LayerTable() {
    // All bits set: every pair collides until SetLayersCollide turns it off. Slots not named below
    // stay empty.
    matrix_.fill(0xFFFFFFFFu);
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    tags_ = {"Untagged"};
}

std::optional<LayerTable> LayerTable::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Errorf("Physics layers: cannot read {}", file.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

std::optional<LayerTable> LayerTable::Parse(std::string_view json, std::string_view origin) {
    // With exceptions switched off, broken JSON comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Errorf("Physics layers: {} is not a JSON object", origin);
        return std::nullopt;
    }
    LayerTable table;
    auto layers = doc.find("layers");
    if (layers == doc.end() || !layers->is_array() || layers->size() != kLayerCount) {
        Log::Errorf("Physics layers: {} needs \"layers\" with {} names", origin, kLayerCount);
        return std::nullopt;
    }
    for (int i = 0; i < kLayerCount; ++i) {
        const auto& name = (*layers)[static_cast<size_t>(i)];
        if (!name.is_string()) {
            Log::Errorf("Physics layers: {} layer {} is not a text", origin, i);
            return std::nullopt;
        }
        table.names_[static_cast<size_t>(i)] = name.get<std::string>();
    }
    // Overrides the constructor's state: a document without the key leaves no layer out of default
    // queries.
    table.ignoreRaycast_ = -1;
    if (auto it = doc.find("ignoreRaycastLayer"); it != doc.end()) {
        // An empty name is refused here as well, since NameToLayer answers -1 for it.
        if (!it->is_string() || table.NameToLayer(it->get<std::string>()) < 0) {
            Log::Errorf("Physics layers: {} names an unknown \"ignoreRaycastLayer\"", origin);
            return std::nullopt;
        }
        table.ignoreRaycast_ = table.NameToLayer(it->get<std::string>());
    }
    // Drops the constructor's "Untagged", so only tags listed in the document exist; without a
    // list there are none.
    table.tags_.clear();
    if (auto it = doc.find("tags"); it != doc.end()) {
        if (!it->is_array()) {
            Log::Errorf("Physics layers: {} \"tags\" is not a list", origin);
            return std::nullopt;
        }
        for (const auto& tag : *it) {
            if (!tag.is_string()) {
                Log::Errorf("Physics layers: {} has a tag that is not a text", origin);
                return std::nullopt;
            }
            table.tags_.push_back(tag.get<std::string>());
        }
    }
    auto collision = doc.find("collision");
    if (collision != doc.end() && collision->is_object()) {
        auto ignore = collision->find("ignore");
        if (ignore != collision->end()) {
            if (!ignore->is_array()) {
                Log::Errorf("Physics layers: {} \"collision.ignore\" is not a list", origin);
                return std::nullopt;
            }
            for (const auto& pair : *ignore) {
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                    Log::Errorf("Physics layers: {} has an ignore entry that is not two names", origin);
                    return std::nullopt;
                }
                // Both entries may name the same layer, which then stops colliding with itself.
                int a = table.NameToLayer(pair[0].get<std::string>());
                int b = table.NameToLayer(pair[1].get<std::string>());
                if (a < 0 || b < 0) {
                    Log::Errorf("Physics layers: {} ignores an unknown layer pair \"{}\", \"{}\"", origin,
                                pair[0].get<std::string>(), pair[1].get<std::string>());
                    return std::nullopt;
                }
                table.SetLayersCollide(a, b, false);
            }
        }
    }
    return table;
}

// An empty name is turned away first because it would match the first unnamed slot. When two
// layers share a name, the lowest number wins.
int LayerTable::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (names_[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    return ValidLayer(layer) ? names_[static_cast<size_t>(layer)] : EmptyName();
}

void LayerTable::SetLayerName(int layer, std::string name) {
    if (ValidLayer(layer)) names_[static_cast<size_t>(layer)] = std::move(name);
}

// Unknown names are skipped silently, so a list without a known name gives 0. With the
// constructor's names, "Default" and "Water" set bits 0 and 4, which is 0x11.
uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

// A number out of range becomes -1, which switches the exclusion off.
void LayerTable::SetIgnoreRaycastLayer(int layer) {
    ignoreRaycast_ = ValidLayer(layer) ? layer : -1;
}

// Clears just the ignored layer's bit: layer 2 gives 0xFFFFFFFB.
uint32_t LayerTable::DefaultQueryMask() const {
    return ignoreRaycast_ >= 0 ? ~(1u << ignoreRaycast_) : 0xFFFFFFFFu;
}

bool LayerTable::LayersCollide(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (matrix_[static_cast<size_t>(a)] >> b) & 1u;
}

// Writes the pair into both rows, so the matrix stays symmetric: LayersCollide gives the same
// answer either way round and a single row is a complete CollisionMask. Switching off 0 and 4 in a
// full matrix leaves row 0 at 0xFFFFFFEF and row 4 at 0xFFFFFFFE.
void LayerTable::SetLayersCollide(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    auto set = [collide](uint32_t& row, int bit) {
        if (collide) {
            row |= 1u << bit;
        } else {
            row &= ~(1u << bit);
        }
    };
    set(matrix_[static_cast<size_t>(a)], b);
    set(matrix_[static_cast<size_t>(b)], a);
}

// The empty mask for a layer out of range matches LayersCollide, which answers false for it.
uint32_t LayerTable::CollisionMask(int layer) const {
    return ValidLayer(layer) ? matrix_[static_cast<size_t>(layer)] : 0u;
}

bool LayerTable::HasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

}  // namespace km

#include "engine/scene/Layers.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace km {
namespace {

struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::vector<std::string> tags;
    int ignoreRaycast = 2;
    std::array<uint32_t, Layers::kCount> collides{};  // bit b of collides[a]: a and b collide
};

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
    return LoadFromText(ss.str());
}

bool Layers::LoadFromText(std::string_view text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array() ||
        doc["layers"].size() > kCount) {
        Log::Error("Layers: not a layers document (expects up to 32 names in \"layers\")");
        return false;
    }
    LayerTable t;
    t.collides.fill(0xFFFFFFFFu);
    for (size_t i = 0; i < doc["layers"].size(); ++i) {
        if (!doc["layers"][i].is_string()) {
            Log::Errorf("Layers: layer {} is not a name", i);
            return false;
        }
        t.names[i] = doc["layers"][i].get<std::string>();
    }
    auto index = [&](const std::string& name) {
        for (int i = 0; i < kCount; ++i)
            if (!name.empty() && t.names[i] == name) return i;
        return -1;
    };
    t.ignoreRaycast = -1;
    if (doc.contains("ignoreRaycastLayer") && doc["ignoreRaycastLayer"].is_string())
        t.ignoreRaycast = index(doc["ignoreRaycastLayer"].get<std::string>());
    if (doc.contains("tags") && doc["tags"].is_array()) {
        for (auto& tag : doc["tags"])
            if (tag.is_string()) t.tags.push_back(tag.get<std::string>());
    }
    if (t.tags.empty() || t.tags.front() != "Untagged") t.tags.insert(t.tags.begin(), "Untagged");
    if (doc.contains("collision") && doc["collision"].is_object() && doc["collision"].contains("ignore")) {
        for (auto& pair : doc["collision"]["ignore"]) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                Log::Error("Layers: a collision pair is not two layer names");
                return false;
            }
            int a = index(pair[0].get<std::string>()), b = index(pair[1].get<std::string>());
            if (a < 0 || b < 0) {
                Log::Errorf("Layers: unknown layer in collision pair [{}, {}]", pair[0].get<std::string>(),
                            pair[1].get<std::string>());
                return false;
            }
            t.collides[a] &= ~(1u << b);
            t.collides[b] &= ~(1u << a);
        }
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

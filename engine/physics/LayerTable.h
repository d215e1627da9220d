#pragma once
// The project's physics layers: 32 named layers (an empty name is an unused layer), the reserved
// layer that queries without a mask skip, the tag list and the collision matrix (which layer
// pairs make contacts). Read from the project document content/layers.json:
//   { "layers": [32 names], "ignoreRaycastLayer": "<name>", "tags": [...],
//     "collision": { "ignore": [["A", "B"], ...] } }   // every pair not listed collides

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace km {

class LayerTable {
public:
    static constexpr int kLayerCount = 32;

    // "Default" on layer 0, "Ignore Raycast" on layer 2 as the reserved layer, every pair collides.
    LayerTable();

    // Reads the project document; on a missing, unreadable or malformed file logs one error line and
    // returns nothing. Unknown layer names in the ignore list are errors too.
    static std::optional<LayerTable> Load(const std::filesystem::path& file);
    // Same from the document's text; `origin` names it in the error line.
    static std::optional<LayerTable> Parse(std::string_view json, std::string_view origin);

    // Layer index of a name, -1 when no layer has it (the empty name never matches).
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;  // empty for an unused or out-of-range layer
    void SetLayerName(int layer, std::string name);

    // Bit mask of the named layers; unknown names add nothing.
    uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    int IgnoreRaycastLayer() const { return ignoreRaycast_; }
    void SetIgnoreRaycastLayer(int layer);
    // Mask used by queries given no mask: every layer but the reserved one.
    uint32_t DefaultQueryMask() const;

    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);  // symmetric
    // Row `layer` of the matrix: bit n set when `layer` collides with layer n.
    uint32_t CollisionMask(int layer) const;
    const std::array<uint32_t, kLayerCount>& CollisionMatrix() const { return matrix_; }

    const std::vector<std::string>& Tags() const { return tags_; }
    bool HasTag(std::string_view tag) const;

private:
    std::array<std::string, kLayerCount> names_;
    std::array<uint32_t, kLayerCount> matrix_;
    std::vector<std::string> tags_;
    int ignoreRaycast_ = 2;
};

}  // namespace km

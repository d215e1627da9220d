#pragma once
// The project-wide table of 32 layers, the tags and the layer collision matrix, read from one
// document (content/layers.json):
//   { "layers": [32 names, "" = unused], "ignoreRaycastLayer": "<name>", "tags": [...],
//     "collision": { "ignore": [["A","B"], ...] } }   (every pair not listed collides)
// Until a document is loaded the table holds the built-in default: layer 0 "Default", layer 2
// "Ignore Raycast" (the reserved layer default queries skip), tag "Untagged", all pairs collide.
// Registered with the ServiceRegistry ("km.scene.layers"): a reset restores the default.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace km {

class Layers {
public:
    static constexpr int kCount = 32;

    // Loads a layers document; on a bad file (unreadable, not JSON, not a layers document) logs
    // one line naming it ("Layers: <source>: <why>..."), keeps the current table and answers false.
    static bool Load(const std::filesystem::path& file);
    static bool LoadFromText(std::string_view json, std::string_view source = "layers document");

    // Layer name of an index ("" when unused or out of range).
    static const std::string& LayerToName(int layer);
    // Index of a layer name, -1 when unknown.
    static int NameToLayer(std::string_view name);
    // Bit mask of the named layers (unknown names are skipped).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // The reserved layer that default queries skip, and the default query mask (all but it).
    static int IgnoreRaycastLayer();
    static uint32_t DefaultRaycastMask();

    static bool IsTag(std::string_view tag);
    static const std::vector<std::string>& Tags();

    // Whether objects on the two layers collide (symmetric).
    static bool Collides(int a, int b);
    static void SetCollides(int a, int b, bool collide);

    static void Reset();
};

}  // namespace km

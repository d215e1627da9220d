/*
 * Adds a prefab's lightmap textures to the global list when it awakes and points its renderers at
 * them. Stored indices count within m_Lightmaps, while renderers need positions in the global
 * list, so entryOf translates between the two. Running it again adds no texture twice, as each is
 * looked up by name first.
 */
#include "targets/props/PrefabLightmapData.h"

#include <algorithm>
#include <tuple>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/RecordField.h"
#include "engine/render/RenderSettings.h"

// These specialisations must stand before KM_COMPONENT, which needs them to handle the
// RendererInfo records.
template <>
struct km::RecordLayout<PrefabLightmapData::RendererInfo> {
    static constexpr auto kMembers = std::make_tuple(
        km::Member("renderer", &PrefabLightmapData::RendererInfo::renderer),
        km::Member("lightmapIndex", &PrefabLightmapData::RendererInfo::lightmapIndex),
        km::Member("lightmapOffsetScale", &PrefabLightmapData::RendererInfo::lightmapOffsetScale));
};
template <>
struct km::FieldTraits<PrefabLightmapData::RendererInfo>
    : km::RecordTraits<PrefabLightmapData::RendererInfo> {};

void PrefabLightmapData::Awake() {
    EnableLightmapping();
}

void PrefabLightmapData::EnableLightmapping() {
    if (m_RendererInfo.empty()) return;
    std::vector<std::string> list = km::RenderSettings::GetLightmaps();
    std::vector<int> entryOf;  // list index of each texture of m_Lightmaps
    entryOf.reserve(m_Lightmaps.size());
    for (const std::string& texture : m_Lightmaps) {
        auto at = std::find(list.begin(), list.end(), texture);
        // For a global list {A, B} and m_Lightmaps {B, C}, the list becomes {A, B, C} and entryOf
        // {1, 2}, so stored index 1 turns into 2. Insertion can invalidate `at`, hence the
        // reassignment.
        if (at == list.end()) at = list.insert(list.end(), texture);
        entryOf.push_back(static_cast<int>(at - list.begin()));
    }
    for (const RendererInfo& info : m_RendererInfo) {
        km::Renderer* r = info.renderer.Get();
        if (!r) continue;
        // An index outside m_Lightmaps becomes -1 instead of reading past entryOf.
        const bool known = info.lightmapIndex >= 0 && info.lightmapIndex < static_cast<int>(entryOf.size());
        r->SetLightmapIndex(known ? entryOf[static_cast<size_t>(info.lightmapIndex)] : -1);
        r->SetLightmapScaleOffset(info.lightmapOffsetScale);
    }
    km::RenderSettings::SetLightmaps(std::move(list));
}

KM_COMPONENT(PrefabLightmapData, "PrefabLightmapData",
             km::Field("m_RendererInfo", &PrefabLightmapData::m_RendererInfo),
             km::Field("m_Lightmaps", &PrefabLightmapData::m_Lightmaps),
             km::Op("EnableLightmapping", &PrefabLightmapData::EnableLightmapping));

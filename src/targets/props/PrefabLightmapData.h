#pragma once
// PrefabLightmapData: the baked light maps of a field that is loaded as a template (a template
// brings no scene lighting with it). It stores the template's light maps (m_Lightmaps, texture
// names in the order the entries' indices refer to) and, per lit renderer, which of them it uses
// and the part of it (m_RendererInfo). EnableLightmapping runs when the instance is created:
//   1. nothing when m_RendererInfo is empty;
//   2. each texture of m_Lightmaps gets an entry in the scene's light-map list
//      (RenderSettings::GetLightmaps): a texture the list already holds (appended by an earlier
//      instance of the same template) keeps its entry, any other is appended, in order;
//   3. each entry's renderer gets the list index of its texture and its scale-offset.
// So the first instance in a scene of n light maps appends them all (index i becomes i + n), and
// later instances of the same template add nothing and share the first one's entries: a template
// field made anew at every level load does not grow the list without end. An entry whose index
// names no texture of m_Lightmaps leaves its renderer without a light map (-1).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

class PrefabLightmapData : public km::Component {
public:
    struct RendererInfo {
        km::Handle<km::Renderer> renderer;
        int lightmapIndex = 0;
        glm::vec4 lightmapOffsetScale{1.0f, 1.0f, 0.0f, 0.0f};
    };

    std::vector<RendererInfo> m_RendererInfo;
    std::vector<std::string> m_Lightmaps;

    void Awake() override;

    void EnableLightmapping();
};

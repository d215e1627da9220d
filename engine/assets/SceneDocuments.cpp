/*
 * Answers the scene manager's two requests, whether a named document exists and building it,
 * through one lookup, so both search in the same order.
 */
#include "engine/assets/SceneDocuments.h"

#include <memory>

#include "engine/assets/SceneAsset.h"
#include "engine/res/Bundle.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"

namespace km {
namespace {

std::shared_ptr<const SceneAsset> FindScene(std::string_view name) {
    for (auto& b : Bundles::OpenBundles())
        if (auto s = std::dynamic_pointer_cast<const SceneAsset>(b->LoadScene(name))) return s;
    return std::dynamic_pointer_cast<const SceneAsset>(Resources::SceneByName(name));
}

}  // namespace

void SceneDocuments::Install() {
    SceneDocumentSource source;
    source.has = [](std::string_view name) { return FindScene(name) != nullptr; };
    source.build = [](std::string_view name, Scene&) {
        // Looked up afresh, as the `has` answer keeps nothing.
        auto scene = FindScene(name);
        if (!scene) return false;
        scene->Build();
        return true;
    };
    SceneManager::SetDocumentSource(std::move(source));
}

}  // namespace km

#pragma once
// SceneDocuments: plugs scene documents into the scene manager, so
// SceneManager::LoadScene(name[, Additive]) and LoadSceneAsync load a scene document by its name
// from the open bundles (in the order they were opened) or else from the built-in store. Scene
// names are the documents' base names, case-insensitive. Codes scenes registered by name still
// load when no document has that name. ContentHooks.cpp installs this source at start-up and
// again after every ServiceRegistry reset.

namespace km {

class SceneDocuments {
public:
    static void Install();
};

}  // namespace km

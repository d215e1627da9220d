#pragma once
// AssetKinds: one loader per document kind. Every resource document is a JSON object whose
// "type" names its kind; the loader makes the asset. The engine's kinds ("template", "scene",
// "audio", "material", "mesh", "texture", "sprite", "atlas", "clip", "controller", "override") are
// registered at start-up by the assets module (engine/assets/AssetLoaders.h), which sits above
// the templates they read; another module can add a kind the same way. Kinds are code facts and
// survive the ServiceRegistry reset.
//
// A loader gets the document, the default name (the file's base name), the file name for
// issue reports and the resolver for assets the document refers to by path. It returns null
// after one fatal issue (ContentIssues) when the document is malformed; an exception of the JSON
// library it lets out (a value of an unchecked kind) is caught by Load and becomes that issue.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

#include "engine/res/Asset.h"

namespace km {

using AssetLoader = std::function<AssetRef(const nlohmann::json& doc, const std::string& name,
                                           std::string_view file, const AssetResolver& assets)>;

class AssetKinds {
public:
    static void Register(std::string kind, AssetLoader loader);
    static bool IsKnown(std::string_view kind);
    // Reads "type" and runs its loader; null after one fatal issue.
    static AssetRef Load(const nlohmann::json& doc, const std::string& name, std::string_view file,
                         const AssetResolver& assets);
    // Parses document text first (json::ParseText; "invalid JSON" is one fatal issue).
    static AssetRef LoadText(std::string_view text, const std::string& name, std::string_view file,
                             const AssetResolver& assets);
};

}  // namespace km

/*
 * Turns a JSON document into an asset by looking up a loader under the document's "type" text.
 * LoadText parses first and hands the result to Load, which checks the shape before it runs the
 * loader. Failures found here go through Fail, so the caller gets one fatal issue and null.
 */
#include "engine/res/AssetKinds.h"

#include <fmt/format.h>

#include <map>

#include "engine/json/JsonText.h"
#include "engine/res/ContentIssues.h"

namespace km {
namespace {

using Json = nlohmann::json;

AssetRef Fail(std::string_view file, std::string_view path, std::string msg) {
    ContentIssues::Report(file, path, std::move(msg), true);
    return nullptr;
}

// Code facts, never reset.
std::map<std::string, AssetLoader, std::less<>>& Loaders() {
    // Made on first use, so a kind can be registered during static initialisation; std::less<>
    // lets a string_view be looked up without building a string.
    static std::map<std::string, AssetLoader, std::less<>> loaders;
    return loaders;
}

}  // namespace

void AssetKinds::Register(std::string kind, AssetLoader loader) {
    // Registering a kind again replaces its loader.
    Loaders()[std::move(kind)] = std::move(loader);
}

bool AssetKinds::IsKnown(std::string_view kind) {
    return Loaders().find(kind) != Loaders().end();
}

AssetRef AssetKinds::Load(const Json& doc, const std::string& name, std::string_view file,
                          const AssetResolver& assets) {
    if (!doc.is_object()) return Fail(file, "", "a resource document must be a JSON object");
    auto t = doc.find("type");
    if (t == doc.end() || !t->is_string()) return Fail(file, "/type", "a resource document needs a \"type\"");
    auto it = Loaders().find(t->get<std::string>());
    if (it == Loaders().end())
        return Fail(file, "/type", fmt::format("unknown document type \"{}\"", t->get<std::string>()));
    // Only exceptions of the JSON library become an issue; others pass through to the caller.
    try {
        return it->second(doc, name, file, assets);
    } catch (const Json::exception& e) {
        // A loader met a value of a kind it did not check for.
        return Fail(file, "", fmt::format("malformed document ({})", json::Describe(e)));
    }
}

AssetRef AssetKinds::LoadText(std::string_view text, const std::string& name, std::string_view file,
                              const AssetResolver& assets) {
    std::string why;
    auto doc = json::ParseText<Json>(text, why);
    if (!doc) return Fail(file, "", fmt::format("invalid JSON ({})", why));
    return Load(*doc, name, file, assets);
}

}  // namespace km

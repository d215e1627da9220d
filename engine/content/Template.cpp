/*
 * Turns a parsed template document into a shared Template, or null when its structure is
 * malformed.
 */
#include "engine/content/Template.h"

namespace km {

std::shared_ptr<const Template> Template::FromJson(const nlohmann::json& doc, std::string name,
                                                   std::string_view file, const AssetResolver& assets) {
    if (!doc.is_object() || !doc.contains("root")) {
        ContentIssues::Report(file, "/root", "a template document needs a \"root\" object", true);
        return nullptr;
    }
    // False asks for a single root object, the one Template::Root() reads as Roots()[0].
    auto tree = ObjectTree::Parse(doc["root"], false, file, "/root", assets);
    if (!tree) return nullptr;
    return std::make_shared<const Template>(std::move(name), std::move(tree));
}

}  // namespace km

#pragma once
// Template: an immutable object tree loaded from a template document, shared as
// std::shared_ptr<const Template>. The resource store keeps one per resource path for the
// process, with its own instance id; its name is the file's base name.
//
// Document:
//   {"type": "template", "root": { ...one object, see ObjectTree.h... }}
// The root's name should equal the file's base name (the content checker reports it).
// Instantiate copies it (Instantiate.h).

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ObjectTree.h"
#include "engine/res/Asset.h"

namespace km {

class Template : public Asset {
public:
    Template(std::string name, std::shared_ptr<const ObjectTree> tree)
        : Asset(std::move(name)), tree_(std::move(tree)) {}
    std::string_view Kind() const override { return "template"; }
    const ObjectTree& Tree() const { return *tree_; }
    const TreeNode& Root() const { return tree_->Nodes()[tree_->Roots()[0]]; }

    // Reads a template document; null with one error line when it is malformed.
    static std::shared_ptr<const Template> FromJson(const nlohmann::json& doc, std::string name,
                                                    std::string_view file, const AssetResolver& assets);

private:
    std::shared_ptr<const ObjectTree> tree_;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace km

#pragma once
// SceneAsset: a scene document, loaded by the scene manager under its name (the file's base
// name unless the document names it).
// Document: {"type": "scene", "roots": [ ...objects, see engine/content/ObjectTree.h... ]}

#include <memory>

#include "engine/content/ObjectTree.h"
#include "engine/res/Asset.h"

namespace km {

class SceneAsset : public Asset {
public:
    SceneAsset(std::string name, std::shared_ptr<const ObjectTree> tree)
        : Asset(std::move(name)), tree_(std::move(tree)) {}
    std::string_view Kind() const override { return "scene"; }
    const ObjectTree& Tree() const { return *tree_; }

private:
    std::shared_ptr<const ObjectTree> tree_;
};

}  // namespace km

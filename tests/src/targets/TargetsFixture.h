#pragma once
// Fixture for the target tests: the framework fixture (clean engine, the project's layers and
// tags, an empty scene) plus objects made from template text and TargetData rows made in code.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/TableDefines.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "src/frame/FrameFixture.h"

namespace targettest {

class TargetsTest : public frametest::FrameTest {
protected:
    // An instance of the template document `json` (references resolve inside it).
    km::GameObject* Make(std::string_view json) {
        auto t = km::Template::FromJson(nlohmann::json::parse(json), "Fixture", "Fixture.json",
                                        [](std::string_view) -> km::AssetRef { return nullptr; });
        return t ? km::Instantiate(*t) : nullptr;
    }
    km::GameObject* Child(km::GameObject* root, std::string_view path) {
        km::Transform* t = root->GetTransform().Find(path);
        return t ? t->GetGameObject() : nullptr;
    }
    // A TargetData row made in code, with ids no table uses.
    static corvane::TargetDataDefine Row(int id, int attrib, int life = 1, std::string resource = "Box") {
        corvane::TargetDataDefine row;
        row.ID = id;
        row.Attrib = attrib;
        row.Life = life;
        row.ResourceName = std::move(resource);
        return row;
    }
};

}  // namespace targettest

/*
 * Holder offers one field for each kind of reference a document can make: template, material, clip
 * and object. ResTest sets the roots before each test body runs.
 */
#pragma once
// A component type the resource tests' documents use, and a fixture whose store reads
// tests/engine/res/fixtures/resources.

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Template.h"
#include "engine/platform/Paths.h"
#include "engine/res/AnimAssets.h"
#include "engine/res/MaterialAsset.h"
#include "engine/res/Resources.h"
#include "support/EngineTest.h"

namespace km::test {

class Holder : public Component {
public:
    TemplateRef prefab;
    std::shared_ptr<const MaterialAsset> material;
    ClipRef clip;
    Handle<GameObject> self;
    int hits = 0;
    // Calls add up: Hit(2) followed by Hit(3) leaves hits at 5.
    void Hit(int n) { hits += n; }
};

inline std::filesystem::path FixtureResources() {
    return std::filesystem::path(KM_SOURCE_DIR) / "tests/engine/res/fixtures/resources";
}

class ResTest : public EngineTest {
protected:
    void SetUp() override {
        // The base fixture is set up first; the paths set after it then hold for the test, with
        // persistent data going to a temporary folder and not the source tree.
        EngineTest::SetUp();
        Resources::SetRoot(FixtureResources());
        Paths::SetPersistent(TempDir());
    }
};

}  // namespace km::test

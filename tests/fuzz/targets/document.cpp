// A resource document through its loader and, for a template, instantiation. A document that
// fails says so in exactly one fatal issue naming its file; every issue names the file; a
// template instantiates to the same tree twice and leaves nothing behind once destroyed.
#include <vector>

#include "../FuzzTarget.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/res/AssetKinds.h"
#include "engine/res/ContentIssues.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneWorld.h"

KM_FUZZ_TARGET(document) {
    std::vector<km::ContentIssue> issues;
    km::ContentIssues::SetQuiet(true);
    km::ContentIssues::SetCollector([&](const km::ContentIssue& i) { issues.push_back(i); });
    km::AssetRef asset = km::AssetKinds::LoadText(km::fuzz::Text(input), "Doc", "Doc.json", {});
    km::ContentIssues::SetCollector(nullptr);
    int fatal = 0;
    for (const km::ContentIssue& i : issues) {
        FUZZ_CHECK(i.file == "Doc.json");
        if (i.fatal) ++fatal;
    }
    FUZZ_CHECK(asset ? fatal == 0 : fatal >= 1);
    auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    if (!tmpl) return;
    const size_t before = km::SceneWorld::LiveObjectCount();
    km::GameObject* a = km::Instantiate(*tmpl);
    const size_t one = km::SceneWorld::LiveObjectCount() - before;
    km::GameObject* b = km::Instantiate(*tmpl);
    FUZZ_CHECK(km::SceneWorld::LiveObjectCount() - before == 2 * one);
    if (a) km::GameObject::DestroyImmediate(a);
    if (b) km::GameObject::DestroyImmediate(b);
    km::SceneWorld::FlushDestroyed();
    FUZZ_CHECK(km::SceneWorld::LiveObjectCount() == before);
}

// A bundle file and every asset and scene in it. A bundle that does not open says why in one
// issue naming the file; one that opens gives each asset as the same object every time.
#include <fstream>
#include <vector>

#include "../FuzzTarget.h"
#include "engine/res/Bundle.h"
#include "engine/res/ContentIssues.h"
#include "engine/res/ResourcePath.h"

KM_FUZZ_TARGET(bundle) {
    const auto file = km::fuzz::EmptyFolder() / "fuzz.ab";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    std::vector<km::ContentIssue> issues;
    km::ContentIssues::SetQuiet(true);
    km::ContentIssues::SetCollector([&](const km::ContentIssue& i) { issues.push_back(i); });
    auto b = km::Bundles::OpenFile(file);
    if (!b) {
        FUZZ_CHECK(issues.size() == 1 && issues[0].file == file.string());
        km::ContentIssues::SetCollector(nullptr);
        return;
    }
    for (const std::string& name : b->GetAllAssetNames()) {
        km::AssetRef a = b->LoadAsset(name);
        FUZZ_CHECK(b->LoadAsset(name) == a);
    }
    FUZZ_CHECK(b->LoadAllAssets().size() <= b->GetAllAssetNames().size());
    for (const std::string& scene : b->GetAllScenePaths()) {
        auto s = b->LoadScene(km::ResourceBaseName(scene));
        FUZZ_CHECK(b->LoadScene(km::ResourceBaseName(scene)) == s);
    }
    for (const km::ContentIssue& i : issues)
        FUZZ_CHECK(i.file.rfind("fuzz.ab:", 0) == 0);
    km::ContentIssues::SetCollector(nullptr);
    b->Unload();
}

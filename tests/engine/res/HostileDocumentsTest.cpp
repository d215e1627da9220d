// Hostile JSON through every reader of outside documents: a resource document, a bundle (its
// manifest and its assets), the layer table and a JSON record. Each one fails as one document
// with one line naming it, and nothing escapes as an exception.
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <string>
#include <vector>

#include "ResTestSupport.h"
#include "engine/content/Instantiate.h"
#include "engine/json/JsonRecord.h"
#include "engine/res/AssetKinds.h"
#include "engine/res/Bundle.h"
#include "engine/res/ContentIssues.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneWorld.h"

namespace km::test {
namespace {

// A zip archive of these entries, as written by hand (the bundle writer makes its own manifest).
bool WriteArchive(const std::filesystem::path& file,
                  const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zf = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool ok = true;
    for (const auto& [name, data] : entries) {
        zip_fileinfo zi{};
        ok = ok &&
             zipOpenNewFileInZip64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
             zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK &&
             zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

struct Hostile {
    const char* what;
    std::string text;
};

// Texts that are not acceptable JSON at all: every reader refuses them whole.
std::vector<Hostile> HostileTexts() {
    return {
        {"a number above the double range", R"({"type": "texture", "width": 1e400, "layers": []})"},
        {"a number below the double range", R"({"type": "texture", "width": -1e400, "layers": []})"},
        {"a 100,000-deep nesting", R"({"type": "template", "layers": [], "root": )" + Nested(100000) + "}"},
        {"invalid UTF-8 in a string", "{\"type\": \"template\", \"layers\": [\"\xC3\x28\"]}"},
        {"a NUL inside a string", std::string(R"({"type": "template", "layers": ["a)") + '\0' + R"(b"]})"},
    };
}

struct Record {
    int level = 3;
    float speed = 1.5f;
    std::vector<std::string> names;
    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("speed", speed);
        v("names", names);
    }
};

class HostileDocumentsTest : public ResTest {
protected:
    void SetUp() override {
        ResTest::SetUp();
        ContentIssues::SetCollector([this](const ContentIssue& i) { issues.push_back(i); });
    }
    std::vector<ContentIssue> issues;
};

TEST_F(HostileDocumentsTest, EveryReaderRefusesTheTextWholeWithOneLineNamingIt) {
    for (const Hostile& h : HostileTexts()) {
        SCOPED_TRACE(h.what);

        // A resource document.
        issues.clear();
        ClearLog();
        EXPECT_EQ(AssetKinds::LoadText(h.text, "Doc", "Prefabs/Doc.json", {}), nullptr);
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].file, "Prefabs/Doc.json");
        EXPECT_TRUE(issues[0].fatal);
        EXPECT_EQ(CountLog("Prefabs/Doc.json", LogLevel::Error), 1);

        // The layer table keeps what it had.
        ASSERT_TRUE(Layers::LoadFromText(R"({"layers": ["Ground"]})"));
        ClearLog();
        EXPECT_FALSE(Layers::LoadFromText(h.text, "layers.json"));
        EXPECT_EQ(CountLog("layers.json", LogLevel::Error), 1);
        EXPECT_EQ(Layers::LayerToName(0), "Ground");

        // A JSON record.
        ClearLog();
        EXPECT_FALSE(json::Read<Record>(h.text));
        EXPECT_EQ(CountLog("not valid JSON", LogLevel::Error), 1);

        // A bundle whose manifest is the text does not open; one whose asset is does, and only
        // that asset fails.
        BundleContents c;
        c.name = "hostile";
        c.assets.push_back({"Doc.json", "Doc", h.text});
        c.assets.push_back({"Good.json", "Good", R"({"type": "audio", "length": 0.5})"});
        const auto file = TempDir() / "hostile.ab";
        ASSERT_TRUE(Bundles::Write(file, c));
        Bundles::Reset();
        issues.clear();
        ClearLog();
        auto b = Bundles::OpenFile(file);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->LoadAsset("Doc"), nullptr);
        EXPECT_TRUE(b->LoadAsset("Good"));
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].file, "hostile.ab:Doc.json");
        EXPECT_EQ(CountLog("hostile.ab:Doc.json", LogLevel::Error), 1);
    }
}

TEST_F(HostileDocumentsTest, AHostileManifestIsOneFailedBundle) {
    // A manifest may not be hostile text, nor hold a value of the wrong kind for a key it reads.
    std::vector<std::string> manifests;
    for (const Hostile& h : HostileTexts())
        manifests.push_back(h.text);
    for (const char* m : {R"({"name": 5})", R"({"name": "b", "assets": [1]})", R"({"scenes": {"a": 1}})",
                          R"({"assets": {"Doc": 7}})", R"({"scenes": [["Doc.json"]]})"})
        manifests.push_back(m);
    for (size_t i = 0; i < manifests.size(); ++i) {
        SCOPED_TRACE(manifests[i].substr(0, 60));
        const auto file = TempDir() / ("m" + std::to_string(i) + ".ab");
        ASSERT_TRUE(WriteArchive(
            file, {{"manifest.json", manifests[i]}, {"Doc.json", R"({"type": "audio", "length": 1})"}}));
        ClearLog();
        EXPECT_EQ(Bundles::OpenFile(file), nullptr);
        EXPECT_EQ(CountLog(file.filename().string(), LogLevel::Error), 1);
    }
}

TEST_F(HostileDocumentsTest, AWrongTypeForAnyFieldIsAnIssueAtThatField) {
    // Every field of every registered component type, given a value of the wrong kind: the
    // document still loads (the value is skipped) and the issue names the file and the field.
    int fields = 0;
    for (const ComponentType* type : ComponentRegistry::All()) {
        for (const FieldBinder& f : type->Fields()) {
            const std::string wrong = std::string(f.kind) == "bool" ? "[true]" : "true";
            const std::string doc =
                R"({"type": "template", "root": {"name": "T", "components": [{"type": ")" + type->Name() +
                R"(", "fields": {")" + f.name + R"(": )" + wrong + "}}]}}";
            SCOPED_TRACE(type->Name() + "." + f.name + " (" + f.kind + ")");
            issues.clear();
            AssetRef t = AssetKinds::LoadText(doc, "T", "Prefabs/T.json", {});
            ASSERT_TRUE(t);
            ASSERT_FALSE(issues.empty());
            EXPECT_EQ(issues[0].file, "Prefabs/T.json");
            EXPECT_EQ(issues[0].jsonPath, "/root/components/0/fields/" + f.name);
            if (GameObject* o = Instantiate(*std::dynamic_pointer_cast<const Template>(t)))
                GameObject::DestroyImmediate(o);
            SceneWorld::FlushDestroyed();
            ++fields;
        }
    }
    EXPECT_GT(fields, 20) << "the engine registers its component types";
}

TEST_F(HostileDocumentsTest, NumbersOutOfAFieldsRangeAreRefused) {
    struct Case {
        const char* value;
        const char* issue;
    };
    // The texture's size is an int; the material's float and colour are floats.
    const Case ints[] = {{"1e300", "expected a size"},
                         {"9223372036854775808", "expected a size"},
                         {"-9223372036854775809", "expected a size"},
                         {"4294967297", "expected a size"}};
    for (const Case& c : ints) {
        SCOPED_TRACE(c.value);
        issues.clear();
        EXPECT_EQ(AssetKinds::LoadText(std::string(R"({"type": "texture", "width": )") + c.value + "}", "T",
                                       "T.json", {}),
                  nullptr);
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_NE(issues[0].message.find(c.issue), std::string::npos) << issues[0].message;
    }
    // An object's layer index past the int range is refused, not wrapped (to layer 1 here).
    issues.clear();
    ASSERT_TRUE(AssetKinds::LoadText(R"({"type": "template", "root": {"name": "T", "layer": 4294967297}})",
                                     "T", "T.json", {}));
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].jsonPath, "/root/layer");
    for (const char* v : {"1e39", "-1e39", "1e300"}) {
        SCOPED_TRACE(v);
        issues.clear();
        auto mat = std::dynamic_pointer_cast<const MaterialAsset>(
            AssetKinds::LoadText(std::string(R"({"type": "material", "floats": {"_Glow": )") + v +
                                     R"(}, "colors": {"_Tint": [0, 0, 0, )" + v + "]}}",
                                 "M", "M.json", {}));
        ASSERT_TRUE(mat);
        EXPECT_TRUE(mat->floats.empty());
        EXPECT_TRUE(mat->colors.empty());
        EXPECT_EQ(issues.size(), 2u);
        // A record's float field keeps its default.
        ClearLog();
        auto r = json::Read<Record>(std::string(R"({"speed": )") + v + "}");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->speed, 1.5f);
        EXPECT_EQ(CountLog("\"speed\"", LogLevel::Error), 1);
    }
}

}  // namespace
}  // namespace km::test

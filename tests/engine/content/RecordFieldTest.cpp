// Record fields: a small struct as one field or as list elements, overrides by member name,
// references inside records remapped on instantiate and on copy.
#include "engine/content/RecordField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ContentTestTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/res/ContentIssues.h"

namespace km::test {
namespace {

// The initialisers are part of what is tested: a member that the document leaves out must still
// read 5, "none" or an empty handle afterwards.
struct Zone {
    Handle<GameObject> node;
    Handle<Marker> marker;
    int score = 5;
    std::string label = "none";
};

// Holds the same record once as a plain field and once as list elements, so both ways of reading
// it are covered.
class Zoned : public Component {
public:
    Zone main;
    std::vector<Zone> zones;
};

}  // namespace
}  // namespace km::test

// Both specialisations belong to templates of km, so km::test has to be closed around them. They
// also have to come before the KM_COMPONENT line, which uses Zone as a field type.
template <>
struct km::RecordLayout<km::test::Zone> {
    using Z = km::test::Zone;
    // Each entry ties a document key to a member. A key not listed here is reported as unknown, as
    // "size" is in the last test, so a new member of Zone needs an entry to be readable.
    static constexpr auto kMembers = std::make_tuple(Member("node", &Z::node), Member("marker", &Z::marker),
                                                     Member("score", &Z::score), Member("label", &Z::label));
};
// Inheriting the record traits is what lets Zone serve as a field type like any other.
template <>
struct km::FieldTraits<km::test::Zone> : km::RecordTraits<km::test::Zone> {};

namespace km::test {
namespace {

// Documents refer to this component as "RecordProbe", not by its C++ name.
KM_COMPONENT(Zoned, "RecordProbe", Field("main", &Zoned::main), Field("zones", &Zoned::zones));

TemplateRef Parse(const std::string& text) {
    // The resolver answers null for every asset path, so documents parsed here can refer only to
    // objects within themselves.
    return Template::FromJson(nlohmann::json::parse(text), "Zones", "Zones.json",
                              [](std::string_view) -> AssetRef { return nullptr; });
}

// The first zone sets both references and the label but no score, the second only a score, so each
// shows defaults next to read values. The marker reference gives just the path "A", and the
// field's type picks the component there.
const char* kZones = R"({"type": "template", "root": {"name": "Zones",
  "components": [{"type": "RecordProbe", "fields": {
      "main": {"score": 9},
      "zones": [{"node": {"ref": "A"}, "marker": {"ref": "A"}, "label": "head"}, {"score": 2}]}}],
  "children": [{"name": "A", "components": [{"type": "Marker"}]}]}})";

TEST_F(ContentTest, ARecordTakesTheMembersItsDocumentNamesAndKeepsTheOtherDefaults) {
    auto t = Parse(kZones);
    ASSERT_TRUE(t);
    EXPECT_EQ(CountLog("", LogLevel::Warning), 0);
    GameObject* a = Instantiate(*t);
    // Two instances of one template would expose references that are shared instead of remapped.
    GameObject* b = Instantiate(*t);
    for (GameObject* root : {a, b}) {
        auto* z = root->GetComponent<Zoned>();
        ASSERT_NE(z, nullptr);
        GameObject* child = root->GetTransform().Find("A")->GetGameObject();
        EXPECT_EQ(z->main.score, 9);
        EXPECT_EQ(z->main.label, "none");
        EXPECT_FALSE(z->main.node);
        ASSERT_EQ(z->zones.size(), 2u);
        EXPECT_EQ(z->zones[0].node.Get(), child) << "a reference inside a record points into the copy";
        EXPECT_EQ(z->zones[0].marker.Get(), child->GetComponent<Marker>());
        EXPECT_EQ(z->zones[0].label, "head");
        EXPECT_EQ(z->zones[0].score, 5);
        EXPECT_EQ(z->zones[1].score, 2);
        EXPECT_FALSE(z->zones[1].node);
    }
    EXPECT_NE(a->GetComponent<Zoned>()->zones[0].node.Get(), b->GetComponent<Zoned>()->zones[0].node.Get());

    // A copy of a live object remaps its records' references to the copy's objects.
    GameObject* c = Instantiate(*a);
    ASSERT_NE(c, nullptr);
    GameObject* cChild = c->GetTransform().Find("A")->GetGameObject();
    EXPECT_EQ(c->GetComponent<Zoned>()->zones[0].node.Get(), cChild);
    EXPECT_EQ(c->GetComponent<Zoned>()->zones[0].marker.Get(), cChild->GetComponent<Marker>());
    EXPECT_EQ(c->GetComponent<Zoned>()->main.score, 9);
}

TEST_F(ContentTest, AnUnknownOrMalformedMemberIsReportedAndSkipped) {
    std::vector<ContentIssue> issues;
    // Collecting the issues as objects gives access to the JSON path of each one.
    ContentIssues::SetCollector([&](const ContentIssue& i) { issues.push_back(i); });
    auto t = Parse(R"({"type": "template", "root": {"name": "Zones", "components": [{"type": "RecordProbe",
        "fields": {"main": {"score": "high", "label": "kept", "size": 3}, "zones": [7]}}]}})");
    ASSERT_TRUE(t);
    // One issue each for the text in score, the unknown key size and the list element 7, which is
    // no record.
    ASSERT_EQ(issues.size(), 3u);
    std::vector<std::string> paths;
    for (const auto& i : issues)
        paths.push_back(i.jsonPath);
    // The paths are searched for, so the order of reporting does not matter.
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/root/components/0/fields/main/size"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/root/components/0/fields/main/score"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/root/components/0/fields/zones/0"), paths.end());
    auto* z = Instantiate(*t)->GetComponent<Zoned>();
    EXPECT_EQ(z->main.score, 5) << "a member that does not parse keeps its default";
    EXPECT_EQ(z->main.label, "kept");
    // The bad element is dropped, not replaced by a default Zone.
    EXPECT_TRUE(z->zones.empty());
}

}  // namespace
}  // namespace km::test

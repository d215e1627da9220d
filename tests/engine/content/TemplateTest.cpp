/*
 * Follows a template from JSON text to live objects: parsing reports problems and gives a template
 * or null, and Instantiate then builds objects, fills their fields and points inner references at
 * the new objects. Instantiate also copies live objects, and the same remapping is checked there.
 * Apart from the live copy, the tests pass their documents through Parse and look at the Probe and
 * Marker components of the result. The hook log shows the order of callbacks, and the message log
 * shows how many problems were reported.
 */
#include <gtest/gtest.h>

#include <map>

#include "ContentTestTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/content/MissingComponent.h"
#include "engine/scene/SceneWorld.h"

namespace km::test {
namespace {

using nlohmann::json;

// The map stands in for the resource store: its keys are the asset paths a document may name. A
// path that is not in it resolves to null, which the parser reports as a missing asset.
TemplateRef Parse(const std::string& text, const std::string& name,
                  std::map<std::string, TemplateRef> others = {}) {
    // The resolver captures the map by value, so it does not depend on the parameter's lifetime.
    return Template::FromJson(json::parse(text), name, name + ".json",
                              [others](std::string_view p) -> AssetRef {
                                  // The map's default comparison needs a real string as key, hence
                                  // the conversion from the view.
                                  auto it = others.find(std::string(p));
                                  return it == others.end() ? nullptr : it->second;
                              });
}

const char* kBullet = R"({"type": "template", "root": {"name": "Bullet"}})";

// A root with two children; fields refer to objects and components inside and to another template.
const char* kRig = R"({
  "type": "template",
  "root": {
    "name": "Rig", "layer": 5, "tag": "Untagged",
    "components": [{"type": "Probe", "fields": {
        "label": "root", "target": {"ref": "Arm/Hand"}, "peer": {"ref": "Arm"},
        "list": [{"ref": ""}, {"ref": "Arm"}], "other": "Prefabs/Bullet",
        "onClick": {"target": {"ref": "Arm", "component": "Probe"}, "op": "Add", "arg": 4}}}],
    "children": [
      {"name": "Arm", "transform": {"position": [0, 1, 0]},
       "components": [{"type": "Probe", "fields": {"label": "arm", "target": {"ref": ""}}}],
       "children": [{"name": "Hand", "active": false, "components": [{"type": "Marker", "fields": {"id": 7}}]}]}
    ]
  }
})";

TEST_F(ContentTest, InstancesOfATemplateHaveTheirOwnRemappedReferences) {
    auto bullet = Parse(kBullet, "Bullet");
    // The key must match the text of the "other" field in the rig document exactly.
    auto rig = Parse(kRig, "Rig", {{"Prefabs/Bullet", bullet}});
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->GetName(), "Rig");
    EXPECT_GT(rig->GetInstanceId(), 0);

    GameObject* a = Instantiate(*rig);
    GameObject* b = Instantiate(*rig);
    ASSERT_TRUE(a && b);
    for (GameObject* root : {a, b}) {
        // Only the root's name gets the suffix. The children keep theirs, so the lookups by path
        // below still work.
        EXPECT_EQ(root->GetName(), "Rig(Clone)");
        EXPECT_EQ(root->GetLayer(), 5);
        GameObject* arm = root->GetTransform().Find("Arm")->GetGameObject();
        GameObject* hand = root->GetTransform().Find("Arm/Hand")->GetGameObject();
        auto* p = root->GetComponent<Probe>();
        // Reference paths start below the root and leave out its name: "Arm/Hand" is the hand, and
        // an empty path is the root itself.
        EXPECT_EQ(p->target.Get(), hand);
        // The document names only the object "Arm". The field's type decides that its Probe is
        // meant.
        EXPECT_EQ(p->peer.Get(), arm->GetComponent<Probe>());
        ASSERT_EQ(p->list.size(), 2u);
        EXPECT_EQ(p->list[0].Get(), root);
        EXPECT_EQ(p->list[1].Get(), arm);
        EXPECT_EQ(p->other, bullet);  // an asset reference is shared, not copied
        EXPECT_EQ(arm->GetComponent<Probe>()->target.Get(), root);
        EXPECT_FALSE(hand->IsActiveSelf());
        EXPECT_EQ(hand->GetComponent<Marker>()->id, 7);
        EXPECT_EQ(arm->GetTransform().GetLocalPosition(), glm::vec3(0, 1, 0));
        // The binding targets this instance's arm component.
        EXPECT_TRUE(p->onClick.Invoke());
        // The argument 4 comes from the document. Each instance must show 4: if both bindings hit
        // the same arm, the second pass would find 8 on it.
        EXPECT_EQ(arm->GetComponent<Probe>()->total, 4);
    }
    // Compares the two instances directly, so a hand shared by both would fail here.
    EXPECT_NE(a->GetComponent<Probe>()->target.Get(), b->GetComponent<Probe>()->target.Get());
    // Destroying one instance leaves the other's references intact.
    GameObject::Destroy(a);
    EXPECT_TRUE(b->GetComponent<Probe>()->target);
}

TEST_F(ContentTest, DocumentValuesOverrideMemberDefaultsAndTheRestKeepThem) {
    auto t = Parse(R"({"type": "template", "root": {"name": "P", "components": [{"type": "Probe", "fields": {
        "speed": 2.5, "label": "set", "flag": true, "offset": [4, 5, 6], "tint": "#FF000080",
        "mode": "Run", "mask": ["Default", "UI"],
        "curve": {"keys": [[0, 1, 0, 0], [1, 3, 0, 0]]}}}]}})",
                   "P");
    ASSERT_TRUE(t);
    auto* p = Instantiate(*t)->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "set");
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->offset, glm::vec3(4, 5, 6));
    EXPECT_FLOAT_EQ(p->tint.x, 1.0f);
    EXPECT_FLOAT_EQ(p->tint.y, 0.0f);
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(p->tint.w, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(p->mode, ProbeMode::Run);
    // The mask is written as layer names. Default is bit 0 and UI is bit 5, so the value is 1 + 32
    // = 33.
    EXPECT_EQ(p->mask.value, (1u << 0) | (1u << 5));
    // The second key puts the value 3 at time 1, so evaluating there must give that value.
    EXPECT_FLOAT_EQ(p->curve.Evaluate(1.0f), 3.0f);
    // Not in the document: the member initialisers.
    EXPECT_EQ(p->count, 3);
    EXPECT_FALSE(p->target);
    EXPECT_EQ(p->other, nullptr);
    EXPECT_EQ(CountLog("", LogLevel::Warning), 0);
}

TEST_F(ContentTest, HooksRunAfterEveryValueAndReferenceParentFirstBeforeInstantiateReturns) {
    auto t = Parse(R"({"type": "template", "root": {"name": "Top",
        "components": [{"type": "Probe", "fields": {"label": "top", "target": {"ref": "Kid"}}}],
        "children": [{"name": "Kid", "components": [{"type": "Probe", "fields": {"label": "kid",
                      "target": {"ref": ""}}}]},
                     {"name": "Off", "active": false, "components": [{"type": "Probe"}]}]}})",
                   "Top");
    GameObject* o = Instantiate(*t);
    ASSERT_TRUE(o);
    // Each Awake line prints the label and target as the hook saw them. Top already sees Kid, so
    // the children exist and references are set before the first hook runs. Each object gets Awake
    // and then OnEnable before the next one starts, and the inactive child logs nothing.
    const std::vector<std::string> expected = {"Awake Top(Clone) label=top target=Kid", "OnEnable Top(Clone)",
                                               "Awake Kid label=kid target=Top(Clone)", "OnEnable Kid"};
    EXPECT_EQ(HookLog(), expected);
    // The inactive child wakes at its first activation.
    HookLog().clear();
    o->GetTransform().Find("Off")->GetGameObject()->SetActive(true);
    // The two lines are the Awake and OnEnable that were held back while the object was inactive.
    EXPECT_EQ(HookLog().size(), 2u);
}

TEST_F(ContentTest, InstantiateUnderAParentOrAtAPose) {
    auto t =
        Parse(R"({"type": "template", "root": {"name": "T", "transform": {"position": [1, 0, 0]}}})", "T");
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    GameObject* under = Instantiate(*t, &parent->GetTransform());
    EXPECT_EQ(under->GetTransform().GetParent(), &parent->GetTransform());
    // The template's position counts as local to the parent: 10 + 1 = 11 on x.
    EXPECT_EQ(under->GetTransform().GetPosition(), glm::vec3(11, 0, 0));
    // A given pose replaces the root's own position, so x is 0 here and not 1. The quaternion
    // takes w first, which makes this one the identity.
    GameObject* placed = Instantiate(*t, glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(placed->GetTransform().GetPosition(), glm::vec3(0, 5, 0));
    GameObject::DestroyImmediate(parent);
    EXPECT_EQ(Instantiate(*t, &parent->GetTransform()), nullptr);
}

TEST_F(ContentTest, ALiveCopyRemapsInsideReferencesAndKeepsOutsideOnes) {
    // Stays out of the copied tree, so references to it must come through unchanged.
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Src");
    root->GetTransform().SetPosition({3, 0, 0});
    GameObject* child = GameObject::Create("Child");
    child->GetTransform().SetParent(&root->GetTransform(), false);
    auto* rp = root->AddComponent<Probe>();
    auto* cp = child->AddComponent<Probe>();
    auto* marker = child->AddComponent<Marker>();
    marker->id = 9;
    // The enabled state is not a registered field value of its own here, yet the copy has to carry
    // it over too.
    marker->SetEnabled(false);
    rp->speed = 7;
    rp->target = child->GetHandle();
    rp->peer = cp->GetHandleAs<Probe>();
    // Mixes an outside object with the root itself, so a single list must have one element kept
    // and the other remapped.
    rp->list = {outside->GetHandle(), root->GetHandle()};
    cp->target = outside->GetHandle();
    // The target inside a binding is a reference as well and needs the same remapping as a plain
    // handle.
    rp->onClick = Binding{child->GetHandle(), {}, "Ping", {}};

    // Drops anything logged while the source was built, so that the first line afterwards belongs
    // to the copy.
    HookLog().clear();
    GameObject* copy = Instantiate(*root);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "Src(Clone)");
    // Without a pose the copy stays where its source is.
    EXPECT_EQ(copy->GetTransform().GetPosition(), glm::vec3(3, 0, 0));
    GameObject* copyChild = copy->GetTransform().Find("Child")->GetGameObject();
    auto* p = copy->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(p->speed, 7);
    EXPECT_EQ(p->target.Get(), copyChild);
    EXPECT_EQ(p->peer.Get(), copyChild->GetComponent<Probe>());
    EXPECT_EQ(p->list[0].Get(), outside);
    EXPECT_EQ(p->list[1].Get(), copy);
    EXPECT_EQ(p->onClick.target.Get(), copyChild);
    EXPECT_EQ(copyChild->GetComponent<Probe>()->target.Get(), outside);
    EXPECT_EQ(copyChild->GetComponent<Marker>()->id, 9);
    EXPECT_FALSE(copyChild->GetComponent<Marker>()->IsEnabled());
    // Hooks ran with the copied values in place.
    EXPECT_EQ(HookLog().front(), "Awake Src(Clone) label=none target=Child");
}

TEST_F(ContentTest, UnknownTypesBecomePlaceholdersAndUnknownFieldsAreSkippedWithOneLineEach) {
    auto t = Parse(R"({"type": "template", "root": {"name": "U", "components": [
        {"type": "Sprocket", "fields": {"teeth": 12}},
        {"type": "Probe", "fields": {"speed": 1, "sped": 2, "count": "many"}}]}})",
                   "U");
    // None of the three problems is fatal: the template is still built, with one warning for each.
    ASSERT_TRUE(t);
    EXPECT_EQ(CountLog("unknown component type \"Sprocket\"", LogLevel::Warning), 1);
    EXPECT_EQ(CountLog("unknown field \"sped\" of Probe", LogLevel::Warning), 1);
    EXPECT_EQ(CountLog("expected an integer", LogLevel::Warning), 1);
    GameObject* o = Instantiate(*t);
    // The placeholder keeps the unknown type's name and its raw fields, so the data is not lost
    // even though no such component is registered.
    auto* m = o->GetComponent<MissingComponent>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->TypeName(), "Sprocket");
    EXPECT_EQ(m->Data()["teeth"], 12);
    EXPECT_FLOAT_EQ(o->GetComponent<Probe>()->speed, 1.0f);
    // "many" is no integer, so count keeps its initial 3, while speed from the same component is
    // still read.
    EXPECT_EQ(o->GetComponent<Probe>()->count, 3);
    // A copy of the live object keeps the placeholder's data.
    auto* m2 = Instantiate(*o)->GetComponent<MissingComponent>();
    ASSERT_TRUE(m2);
    // Comparing the whole data, not just one key, shows that the copy carries everything.
    EXPECT_EQ(m2->Data(), m->Data());
}

TEST_F(ContentTest, ReferenceProblemsAreReportedAndLeaveTheFieldEmpty) {
    struct Case {
        // A piece of JSON that is spliced into the Probe's "fields" object below.
        const char* fields;
        const char* message;
    };
    // The child M has a Marker but no Probe, which separates three failures of "peer": no
    // component named and none that fits, a named one that exists but has the wrong type, and a
    // named one of the right type that is absent.
    const Case cases[] = {
        {R"("target": {"ref": "Nope"})", "broken reference: no object at \"Nope\""},
        {R"("peer": {"ref": "M"})", "wrongly typed reference: no component of the field's type on \"M\""},
        {R"("peer": {"ref": "M", "component": "Marker"})", "wrongly typed reference: Marker at \"M\""},
        {R"("peer": {"ref": "M", "component": "Probe"})", "broken reference: no Probe on \"M\""},
        {R"("target": "M")", "expected an object reference"},
        {R"("onClick": {"target": {"ref": "M"}})", "a binding needs an operation name"},
        {R"("other": "Prefabs/Missing")", "missing asset \"Prefabs/Missing\""},
    };
    for (const Case& c : cases) {
        ClearLog();
        std::string doc =
            std::string(R"({"type": "template", "root": {"name": "R", "components": [{"type": "Probe",
            "fields": {)") +
            c.fields + R"(}}], "children": [{"name": "M", "components": [{"type": "Marker"}]}]}})";
        // The problems are found while parsing, so the warnings can be counted before anything is
        // instantiated.
        auto t = Parse(doc, "R");
        ASSERT_TRUE(t) << c.fields;
        EXPECT_EQ(CountLog(c.message, LogLevel::Warning), 1) << c.fields;
        // The first count checks the message, and this one checks that no second warning comes
        // with it.
        EXPECT_EQ(CountLog("", LogLevel::Warning), 1) << c.fields;
        auto* p = Instantiate(*t)->GetComponent<Probe>();
        // All three fields are checked in every case, so a bad value must not spill over into a
        // neighbouring field either.
        EXPECT_FALSE(p->target);
        EXPECT_FALSE(p->peer);
        EXPECT_FALSE(p->onClick.IsSet());
    }
}

TEST_F(ContentTest, AMalformedDocumentGivesOneErrorAndBuildsNothing) {
    // In turn: no root, children given as an object instead of a list, a component without a type,
    // and a child that is a number.
    const char* docs[] = {
        R"({"type": "template"})",
        R"({"type": "template", "root": {"name": "X", "children": {"name": "Y"}}})",
        R"({"type": "template", "root": {"name": "X", "children": [{"name": "Y", "components": [{"fields": {}}]}]}})",
        R"({"type": "template", "root": {"name": "X", "children": [7]}})",
    };
    // Taken before any parsing, so an object left behind by any of the documents would change the
    // count.
    const size_t before = SceneWorld::LiveObjectCount();
    for (const char* d : docs) {
        ClearLog();
        // Unlike a bad field, a broken structure rejects the whole document, even when the fault
        // sits in a nested child as in the third one.
        EXPECT_EQ(Parse(d, "X"), nullptr) << d;
        EXPECT_EQ(CountLog("", LogLevel::Error), 1) << d;
        EXPECT_EQ(SceneWorld::LiveObjectCount(), before);
    }
}

}  // namespace
}  // namespace km::test

/*
 * Derives representative asset names from target names, keeps the two pools and corrects the
 * transforms of two moving targets. Both pools live in one resettable struct reached through P(),
 * so they are reset together, and Clean empties them on demand. setTransform stands apart from the
 * pools and works directly on the object it is given.
 */
#include "tools/Missing/TargetMissing.h"

#include "engine/core/Math.h"
#include "engine/core/Resettable.h"
#include "engine/res/Bundle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Qel::Missing {
namespace {

struct Pools {
    Target_Missing::BundlePool bundles;
    Target_Missing::ObjectPool objects;
};

Pools& P() {
    static km::Resettable<Pools> pools("tools.targetMissing.pools", km::ResetLayer::Game);
    return *pools;
}

}  // namespace

Target_Missing::BundlePool& Target_Missing::AssetPool() {
    return P().bundles;
}
Target_Missing::ObjectPool& Target_Missing::GoPool() {
    return P().objects;
}

// The first '@' splits group from asset: "CmsEtc@X" gives "DollWoodman", while "Other@X" gives
// "X". Without an '@' the whole name serves as both, so "CmsPlate" alone still gives
// "PlateBig_Blue".
std::string Target_Missing::RepresentativeName(std::string_view name) {
    if (name.empty()) return {};
    const size_t at = name.find('@');
    const std::string_view group = name.substr(0, at);
    const std::string_view asset = at == std::string_view::npos ? name : name.substr(at + 1);
    if (group == "CmsDistancesign") return "Distance";
    if (group == "CmsEtc") return "DollWoodman";
    if (group == "CmsBarrel") return "Barrel";
    if (group == "CmsPlate") return "PlateBig_Blue";
    if (group == "CmsMatryoshka") return "Matryoshka_1";
    return std::string(asset);
}

void Target_Missing::MakeUpMesh(std::string_view name) {
    if (name.empty()) return;
    (void)RepresentativeName(name);  // no mesh repair is made with it
}

void Target_Missing::MakeUpShader(std::string_view name, km::GameObject* go) {
    if (name.empty() || !go) return;
    (void)RepresentativeName(name);  // no shader repair is made with it
}

void Target_Missing::MakeUpAnimation(std::string_view, km::GameObject*) {}

void Target_Missing::Clean() {
    // Bundles are unloaded before the map is cleared, since clearing only drops the pool's shared
    // pointers. Null entries are skipped.
    for (auto& [name, bundle] : P().bundles)
        if (bundle) bundle->Unload();
    P().bundles.clear();
    P().objects.clear();
}

// Compares the asset part alone, whatever the group. Each part is looked up separately, so one
// that is absent does not stop the others, and the values set are absolute, so a second run leaves
// the same pose.
void Target_Missing::setTransform(std::string_view name, km::GameObject* go) {
    if (!go) return;
    const size_t at = name.find('@');
    const std::string_view asset = at == std::string_view::npos ? name : name.substr(at + 1);
    km::Transform& root = go->GetTransform();
    if (asset == "MoveTargetCircleWave") {
        if (km::Transform* dummy = root.Find("move_target_B03/Dummy001")) {
            dummy->SetLocalRotation(km::math::Euler(0, 0, 0));
            if (km::Transform* s = dummy->Find("move target_B_S")) {
                s->SetLocalRotation(km::math::Euler(-90, 0, 0));
                s->SetLocalPosition({0, 0, 0});
            }
        }
        if (km::Transform* b = root.Find("move_target_B03/move target_B")) b->SetLocalPosition({0, 9, 0});
    } else if (asset == "StageMoveTargeWaveLeftRight") {
        // After the rename this path no longer matches, so a repeated call finds nothing here. The
        // lookup below names only the parent and is unaffected.
        if (km::Transform* c = root.Find("move target_B04/target_B_moving04/target_C_moving"))
            c->GetGameObject()->SetName("target_B_moving");
        if (km::Transform* m = root.Find("move target_B04/target_B_moving04")) {
            m->SetLocalRotation(km::math::Euler(-90, 90, 0));
            // The negative y scale mirrors the part along its local y axis.
            m->SetLocalScale({1, -1, 1});
            m->SetLocalPosition({-9, 2.5f, 9.65f});
        }
    }
}

}  // namespace Qel::Missing

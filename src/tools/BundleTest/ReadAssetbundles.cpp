/*
 * Loads target templates from their bundle files and leaves copies in the scene. Start calls
 * makeUpTarget, which walks the fixed list from TargetNames and turns each name into a bundle
 * path. For a bundle that exists, the steps are mesh hook, load, copy, unload, shader hook, and
 * the copy is made while the bundle is still loaded. `loaded` gains a name at the end of each
 * completed pass and is not cleared at the start of a run, so a second run appends to it.
 */
#include "tools/BundleTest/ReadAssetbundles.h"

#include <filesystem>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/util/OrvexUtils.h"
#include "tools/Missing/TargetMissing.h"

namespace {

// Appends literal groups and numbered runs in one fixed sequence. makeUpTarget follows this order,
// so moving an entry changes which targets are already in the scene when a run stops early. The
// strings are lookup keys: "BaloonTarget" and "BalloonTarget" are separate entries, and a changed
// spelling looks for another bundle and asset.
std::vector<std::string> MakeNames() {
    std::vector<std::string> n = {"CmsDefault@TargetDefault",
                                  "CmsDefault@TargetDefault_Small",
                                  "CmsDefault@TargetDefault_tutorial_x10",
                                  "CmsDefault@TargetRiseUp",
                                  "CmsDefault@MoveTargetCircleWave",
                                  "CmsDefault@PendulumTarget",
                                  "CmsDefault@Target08",
                                  "CmsDefault@Target10",
                                  "CmsDefault@Target11",
                                  "CmsDefault@Target12",
                                  "CmsBalloon@BalloonTarget",
                                  "CmsDefault@StageMoveTargeWaveLeftRight",
                                  "CmsBalloon@BaloonTargetRed",
                                  "CmsDefault@TargetSingle",
                                  "CmsDefault@TargetDefaultDrone",
                                  "CmsBingo@TargetBingo",
                                  "CmsDefault@LineBingoTarget",
                                  "CmsBingo@TargetBingo_small",
                                  "CmsDefault@StageMoveTargetLeftRight",
                                  "CmsDefault@StageMoveTargetUpDown",
                                  "CmsDefault@StageMoveTargetCircle",
                                  "CmsBalloon@BaloonTarget",
                                  "CmsDefault@PendulumTarget_New",
                                  "CmsBalloon@BalloonStageRed",
                                  "CmsBalloon@BalloonStageBlue",
                                  "CmsBalloon@DollBalloonRed",
                                  "CmsEtc@DollWoodman"};
    // Gives Bottle01 to Bottle07. The 0 is part of the literal, so a count of 10 would give
    // "Bottle010".
    for (int i = 1; i <= 7; ++i)
        n.push_back("CmsBottle@Bottle0" + std::to_string(i));
    for (const char* s :
         {"CmsBarrel@Barrel", "CmsDefault@FruitApple", "CmsDefault@FruitMelon", "CmsDefault@FruitOrange",
          "CmsDefault@FruitPear", "CmsDefault@FruitPineapple", "CmsBarrel@Barrel_Move", "CmsEtc@Table",
          "CmsDefault@FruitCoconut", "CmsEtc@Rock", "CmsBarrel@Barrel_Large_2X"})
        n.push_back(s);
    for (int i = 1; i <= 5; ++i)
        n.push_back("CmsMatryoshka@Matryoshka_" + std::to_string(i));
    // Size is the outer loop: 21 names, from "CmsPlate@PlateBig_Blue" through the seven colours of
    // each size to "CmsPlate@PlateSmall_Yellow".
    for (const char* size : {"PlateBig_", "PlateNormal_", "PlateSmall_"})
        for (const char* colour : {"Blue", "Green", "Navy", "Orange", "Purple", "Red", "Yellow"})
            n.push_back(std::string("CmsPlate@") + size + colour);
    for (const char* s : {"CmsDefault@WindmillStand", "CmsDefault@WindmillHead", "CmsDefault@Target_bone",
                          "CmsDefault@Ball_Soccer", "CmsPole@WoodenPole", "CmsPole@WoodenPoleStone"})
        n.push_back(s);
    // Thirteen signs, 30 to 150 in steps of 10.
    for (int d = 30; d <= 150; d += 10)
        n.push_back("CmsDistancesign@" + std::to_string(d));
    for (const char* s : {"CmsBox@Box", "CmsDefault@TargetDrone", "CmsDefault@SoccerBall", "CmsPin@BowlPin",
                          "CmsDefault@TargetDrone_1", "CmsDefault@FruitApple_Pendulum",
                          "CmsDefault@FruitMelon_Pendulum", "CmsDefault@FruitOrange_Pendulum",
                          "CmsDefault@FruitPear_Pendulum", "CmsDefault@FruitPineapple_Pendulum",
                          "CmsDefault@FruitPendulun_Bone", "CmsBottle@Mground", "CmsBottle@MgroundBone"})
        n.push_back(s);
    // Ten more signs, 160 to 250; the mixed names above stand between the two runs, so the signs
    // are not contiguous in the list.
    for (int d = 160; d <= 250; d += 10)
        n.push_back("CmsDistancesign@" + std::to_string(d));
    for (const char* s :
         {"CmsAnimal@HuntBear", "CmsAnimal@HuntRabbit", "CmsAnimal@HuntDeer", "CmsAnimal@SingleBear",
          "CmsAnimal@SingleRabbit", "CmsAnimal@SingleDeer", "CmsAnimal@HuntRhino", "CmsAnimal@HuntBird",
          "CmsAnimal@HuntBirdandRabbit", "CmsAnimal@HuntLion"})
        n.push_back(s);
    return n;
}

}  // namespace

// The list is built on the first call and then shared, so the returned reference stays valid
// between calls.
const std::vector<std::string>& ReadAssetbundles::TargetNames() {
    static const std::vector<std::string> names = MakeNames();
    return names;
}

// Lowers ASCII letters only, whatever the locale, and the "Target/" prefix with them:
// "CmsPlate@PlateBig_Blue" becomes "target/cmsplate@platebig_blue". No extension is added here.
std::string ReadAssetbundles::BundleName(const std::string& targetName) {
    std::string out = "Target/" + targetName;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void ReadAssetbundles::Start() {
    makeUpTarget();
}

bool ReadAssetbundles::makeUpTarget() {
    using Qel::Loader::ResCacheMode;
    using Qel::Loader::ResLoaderMgr;
    using Qel::Missing::Target_Missing;
    for (const std::string& name : TargetNames()) {
        const std::string bundle = BundleName(name);
        std::error_code ec;
        // With the error_code overload a path that cannot be examined gives false instead of an
        // exception, and is skipped like an absent bundle.
        if (!std::filesystem::exists(ResLoaderMgr::getBasePath(bundle), ec)) continue;
        Target_Missing::MakeUpMesh(name);
        // The asset name is taken from name, not from bundle, so it keeps its capitals. If none is
        // found, the load is tried with an empty name.
        const std::string asset = OrvexUtils::findAssetName(name, '@').value_or(std::string());
        const ResLoaderMgr::Object obj =
            ResLoaderMgr::Instance().Load(bundle, asset, ResCacheMode::No_Cache | ResCacheMode::BundleFile);
        if (!obj) {
            // This early return unloads as well, so the failed load does not leave its bundle
            // behind. Names already in `loaded` stay there.
            ResLoaderMgr::Instance().UnLoad(bundle);
            km::Log::Errorf("ReadAssetbundles: the bundle {} has no asset {}; the run stops here", bundle,
                            asset);
            return false;
        }
        km::GameObject* copy = nullptr;
        // For an object that is not a Template the cast gives null and copy stays null; the pass
        // still unloads, calls the shader hook and records the name.
        if (auto tmpl = std::dynamic_pointer_cast<const km::Template>(obj)) copy = km::Instantiate(*tmpl);
        ResLoaderMgr::Instance().UnLoad(bundle);
        Target_Missing::MakeUpShader(name, copy);
        loaded.push_back(name);
    }
    // Reached only when the loop ran to its end, which includes a run where no bundle existed.
    Target_Missing::Clean();
    return true;
}

KM_COMPONENT(ReadAssetbundles, "ReadAssetbundles");

// The rigs of the built content: every weapon row with a finite clip mounts a weapon model with
// an animator that can run the fill cycle, under a blank weapon whose view fires the fill
// callbacks; the rigs without a clip and the view each uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "engine/anim/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "frame/res/ResLoaderMgr.h"
#include "shooting/arm/ArmController.h"
#include "shooting/arm/views/ArmView.h"
#include "shooting/arm/views/BowArmView.h"
#include "shooting/arm/views/KnifeArmView.h"
#include "src/frame/FrameFixture.h"

namespace armtest {
namespace {

// Follows each weapon row of the built tables to the prefabs it names and checks that the parts
// fit together. The fixture points the resource root at the source tree's content and publishes
// the tables, Make turns a prefab path into a live object, and the tests then go from a row's id
// to the blank weapon and from its weaponResID to the model. A failure here can mean a change in
// the content as well as in the code.
class ArmContentTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        km::Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) / "content" / "resources");
        frametest::PublishBuiltTables();
    }
    static km::GameObject* Make(const std::string& path) {
        const auto tmpl = std::dynamic_pointer_cast<const km::Template>(
            Qel::Loader::ResLoaderMgr::Instance().Load(path, "", Qel::Loader::ResCacheMode::Template));
        // The cast gives null when the load yields nothing or something other than a template, and
        // Make passes that on as null, so callers assert on the result before using it.
        return tmpl ? km::Instantiate(*tmpl) : nullptr;
    }
};

TEST_F(ArmContentTest, EveryWeaponWithAFiniteClipHasAGunViewAndAModelThatFills) {
    int rigs = 0;
    for (const corvane::WeaponDefine& row : DataManager::Instance().csvData->Weapon) {
        if (row.clipCapcity <= 0) continue;
        SCOPED_TRACE(row.id);
        km::GameObject* blank = Make(ArmController::GetWeaponSrc(row.id));
        ASSERT_NE(blank, nullptr);
        ArmController* arm = blank->GetComponent<ArmController>();
        ASSERT_NE(arm, nullptr);
        // A dynamic_cast of null is null, so this line fails for a rig with no view as well as for
        // one with a view of another kind.
        EXPECT_NE(dynamic_cast<ArmView*>(arm->armView.Get()), nullptr);
        EXPECT_EQ(arm->ZoomInCallDelay, ArmController::kZoomInCallDelay);
        EXPECT_NE(arm->reloadSound.Get(), nullptr);
        EXPECT_NE(arm->emissionSound.Get(), nullptr);
        const corvane::WeaponResDefine* res =
            DataManager::Instance().csvData->GetWeaponResByid(row.weaponResID);
        ASSERT_NE(res, nullptr);
        km::GameObject* model = Make("Prefabs/Weapon/" + res->prefabName);
        ASSERT_NE(model, nullptr);
        EXPECT_NE(model->GetTransform().Find("muzzleEffectPos"), nullptr);
        const km::Animator* animator = model->GetComponentInChildren<km::Animator>(true);
        ASSERT_NE(animator, nullptr);
        ASSERT_TRUE(animator->HasController());
        // FindState returns an index, so 0 is a valid answer for the first state and only a
        // negative one means that the state is missing.
        for (const char* state : {"Idle", "Ready", "Aim", "Fire", "Reload", "Fill_Before", "Fill_After"})
            EXPECT_GE(animator->GetController()->FindState(state), 0) << state;
        for (const char* param :
             {"Fill", "Reload", "Relax", "LayDownIdle", "CostBullets", "MulSpeed", "FireSpeed"})
            EXPECT_TRUE(animator->HasParameter(param)) << param;
        ++rigs;
    }
    // Without this check an empty table, or one whose rows all have a clip of 0 or less, would
    // pass with the loop body never run.
    EXPECT_GT(rigs, 0);
}

TEST_F(ArmContentTest, TheBowsWithoutAClipUseTheArmOnlyAndTheBowViews) {
    struct Case {
        int weapon;
        bool knife;
    };
    for (const Case& c : {Case{201, true}, Case{39, false}}) {
        SCOPED_TRACE(c.weapon);
        const corvane::WeaponDefine* row = DataManager::Instance().csvData->GetWeaponByid(c.weapon);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->clipCapcity, 0);
        km::GameObject* blank = Make(ArmController::GetWeaponSrc(c.weapon));
        ASSERT_NE(blank, nullptr);
        BaseArmView* view = blank->GetComponent<ArmController>()->armView.Get();
        // Both casts are checked for both weapons: 201 must have the knife view and not the bow
        // view, 39 the reverse. A null view fails too, since one of the two casts has to succeed.
        EXPECT_EQ(dynamic_cast<KnifeArmView*>(view) != nullptr, c.knife);
        EXPECT_EQ(dynamic_cast<BowArmView*>(view) != nullptr, !c.knife);
        EXPECT_EQ(row->weaponResID > 0, !c.knife) << "the arm-only rig has no weapon model";
    }
}

}  // namespace
}  // namespace armtest

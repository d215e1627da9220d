// The per-level trial offer on a code-built entry panel over the built tables and the local SDK,
// and the end of a trial weapon at a match's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Slider.h"
#include "frame/startup/Global.h"
#include "menu/entry/EnterViewPanel.h"
#include "services/ads/AdManager.h"
#include "services/ads/weaponoffer/AdWeaponInfo.h"
#include "services/ads/weaponoffer/AdWeaponView.h"
#include "services/bridge/RaveltProxy.h"
#include "src/battle/BattleFixture.h"

namespace battletest {
namespace {

// Each test calls Offer to assemble the panel in code, then reads the view's public handles to see
// which face Init chose. Any state a test needs, such as owned weapons or stored view counts, has
// to be in place before Offer, because Init runs inside it.
class AdWeaponViewTest : public BattleTest {
protected:
    // Children start inactive unless the caller asks otherwise, so a locked, unlock or line object
    // found active later was switched on after it was built.
    static km::GameObject* Child(km::GameObject* parent, const std::string& name, bool active = false) {
        km::GameObject* c = km::GameObject::Create(name);
        c->GetTransform().SetParent(&parent->GetTransform(), false);
        c->SetActive(active);
        return c;
    }
    // An entry panel on `level` carrying the offer's widgets.
    AdWeaponView* Offer(int level) {
        // The row is changed through the pointer into the tables, and before Init, so the view
        // meets a level whose fittedWeapon is 0. A level without a row skips this step.
        if (corvane::LevelDefine* row = Tables().GetLevelByID(level)) row->fittedWeapon = 0;
        // The watched-ad test finds the panel again by this exact name, so both strings must
        // change together.
        km::GameObject* obj = km::GameObject::Create("LeveLEnterInfo(Clone)");
        entry_ = obj->AddComponent<EnterViewPanel>();
        entry_->mChallengeID = level;
        AdWeaponView* view = obj->AddComponent<AdWeaponView>();
        view->locked = Child(obj, "locked")->GetHandle();
        view->unlock = Child(obj, "unlock")->GetHandle();
        km::GameObject* slider = Child(obj, "slider", true);
        slider->AddComponent<km::RectTransform>();
        view->slider = slider->AddComponent<km::Slider>()->GetHandleAs<km::Slider>();
        view->sliderHandle = Child(slider, "handle", true)->GetHandle();
        // Six markers exist although the test at level 13 expects five lit, so a view that lit one
        // too many would be noticed.
        for (int i = 0; i < 6; ++i)
            view->lines.push_back(Child(obj, "line" + std::to_string(i))->GetHandle());
        view->text = Child(obj, "text", true)->AddComponent<km::Text>()->GetHandleAs<km::Text>();
        view->unLockText = Child(obj, "unLockText", true)->AddComponent<km::Text>()->GetHandleAs<km::Text>();
        view->weaponUIBow = Child(obj, "bow")->AddComponent<km::Image>()->GetHandleAs<km::Image>();
        view->loading = Child(obj, "loading")->GetHandle();
        view->play = Child(obj, "play", true)->GetHandle();
        view->btnAd = Child(obj, "btnAd", true)->AddComponent<km::Button>()->GetHandleAs<km::Button>();
        // Init comes last because the handles above and the panel's mChallengeID must already be
        // filled in when the view sets itself up.
        view->Init(entry_);
        return view;
    }
    // Reads each marker's own active flag, so a hidden parent does not change the count. Handles
    // are dereferenced unchecked, which means the panel must still be alive.
    static int Shown(const std::vector<km::Handle<km::GameObject>>& lines) {
        int n = 0;
        for (const auto& l : lines)
            n += l.Get()->IsActiveSelf() ? 1 : 0;
        return n;
    }

    EnterViewPanel* entry_ = nullptr;
};

// Level 12 is the boundary: a trial weapon is already chosen, yet the locked face is up and no
// step marker is lit. Level 13 in the next test shows the unlocked face.
TEST_F(AdWeaponViewTest, LevelTwelveShowsTheLockedFace) {
    AdWeaponView* view = Offer(12);
    ASSERT_TRUE(view->info.has_value()) << "a trial weapon is available";
    EXPECT_TRUE(view->locked.Get()->IsActiveSelf());
    EXPECT_FALSE(view->unlock.Get()->IsActiveSelf());
    EXPECT_EQ(Shown(view->lines), 0);
}

TEST_F(AdWeaponViewTest, AboveLevelTwelveTheOfferShowsItsStepsAndItsText) {
    // With 92 and 93 owned, the offer moves on to 94, the weapon the stored view count below
    // belongs to.
    corvane::Player::instance().SetWeaponOwn(92);
    corvane::Player::instance().SetWeaponOwn(93);
    // Two views already recorded for weapon 94 put the slider at 2 out of 6.
    km::Preferences::Instance().SetInt("AD_WEAPON94", 2);
    AdWeaponView* view = Offer(13);
    ASSERT_TRUE(view->info.has_value());
    EXPECT_EQ(view->info->weaponId, 94);
    EXPECT_EQ(view->weaponType, 0);
    EXPECT_FALSE(view->locked.Get()->IsActiveSelf());
    EXPECT_TRUE(view->unlock.Get()->IsActiveSelf());
    EXPECT_EQ(Shown(view->lines), 5) << "a marker per view step below the six needed";
    EXPECT_FLOAT_EQ(view->slider.Get()->GetMaxValue(), 6.0f);
    EXPECT_FLOAT_EQ(view->slider.Get()->GetValue(), 2.0f);
    // The expected text is the language row with each 5 turned into 6, matching the six views
    // weapon 94 needs. The assertion before the loop proves the row holds a 5; without one the
    // comparison would pass with no number replaced.
    std::string expected = Global::GetLanguage(AdWeaponView::kTextRow);
    ASSERT_NE(expected.find('5'), std::string::npos);
    for (char& c : expected)
        if (c == '5') c = '6';
    EXPECT_EQ(view->text.Get()->GetText(), expected);
}

TEST_F(AdWeaponViewTest, AWatchedAdStoresTheTrialWeaponAndItsView) {
    RaveltProxy::Init();
    km::GameObject* global = km::GameObject::Create("Global");
    km::SceneManager::KeepAcrossLoads(global);
    global->AddComponent<AdManager>();
    // The SDK reports itself ready only after some frames, so the test steps up to 120 of them and
    // then asserts, rather than hanging if it never does.
    for (int i = 0; i < 120 && !AdManager::IsInitialized(); ++i)
        Step();
    ASSERT_TRUE(AdManager::IsInitialized());
    AdWeaponView* view = Offer(20);
    ASSERT_TRUE(view->info.has_value());
    // The id and the loading handle are copied out before the click, because the panel and its
    // view are gone by the end of the test.
    const int32_t weapon = view->info->weaponId;
    km::Handle<km::GameObject> loading = view->loading;
    view->OnClickAd();
    EXPECT_TRUE(loading.Get()->IsActiveSelf());
    // Waits at most 480 frames. The handle is tested before use, since the loading object may be
    // destroyed with the panel while the loop runs.
    for (int i = 0; i < 60 * 8 && loading.Get() && loading.Get()->IsActiveSelf(); ++i)
        Step();
    km::Preferences& prefs = km::Preferences::Instance();
    EXPECT_EQ(prefs.GetInt(AdWeaponInfo::kTempWeaponKey, -1), weapon);
    // The count starts from no stored value, so a single watched ad leaves exactly 1.
    EXPECT_EQ(prefs.GetInt("AD_WEAPON" + std::to_string(weapon), 0), 1);
    EXPECT_EQ(AdWeaponInfo::GetTempWeapon(), weapon);
    EXPECT_TRUE(corvane::Player::instance().IsWeaponInUse(weapon));
    EXPECT_FALSE(corvane::Player::instance().IsWeaponOwn(weapon)) << "one view of five";
    Step();
    EXPECT_EQ(km::GameObject::Find("LeveLEnterInfo(Clone)"), nullptr) << "the entry panel started the level";
}

TEST_F(AdWeaponViewTest, ClearTempWeaponResetsTheWeaponsInUseOnlyForAStoredTrial) {
    corvane::Player& player = corvane::Player::instance();
    km::Preferences& prefs = km::Preferences::Instance();
    // Weapons in use are kept per weapon type, so the types are read from the table rows of 82 and
    // 61 to query the right slots.
    const int rifle = Tables().GetWeaponByid(82)->weaponType;
    const int shotgun = Tables().GetWeaponByid(61)->weaponType;
    // The pass without a stored trial goes first and expects 82 to stay in use; the second expects
    // the reset to 81.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "none");
        player.SetWeaponInUse(82);
        // The stored trial is 92 while 82 is in use, so the fall back to 81 shows that the reset
        // is not limited to the trial weapon itself.
        if (stored) prefs.SetInt(AdWeaponInfo::kTempWeaponKey, 92);
        AdWeaponInfo::ClearTempWeapon();
        EXPECT_EQ(player.GetWeaponInUse(rifle), stored ? 81 : 82);
        if (stored) {
            EXPECT_EQ(player.GetWeaponInUse(shotgun), 61);
        }
        // Both passes end alike: no key is left, and GetTempWeapon answers -1 for no trial.
        EXPECT_FALSE(prefs.HasKey(AdWeaponInfo::kTempWeaponKey));
        EXPECT_EQ(AdWeaponInfo::GetTempWeapon(), -1);
    }
}

}  // namespace
}  // namespace battletest

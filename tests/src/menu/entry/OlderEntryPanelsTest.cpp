// The two older level entry panels nothing opens: the backup form of the entry panel (same
// template, older rules) and the first form with its reward box. Both are built here from the
// shipped entry template, rewritten for their component.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "menu/entry/EnterView.h"
#include "menu/entry/EnterViewPanelBak.h"
#include "services/ads/ContrastTest.h"
#include "src/menu/entry/EntryFixture.h"

namespace entrytest {
namespace {

using km::GameObject;
using nlohmann::json;
using Strings = std::vector<std::string>;

// Runs two panel components against documents made on the fly. A helper parses the entry template,
// changes the component type and fields in the JSON, saves the result under a new name in the
// resource folder and instantiates it by that path; it then sets the current level and calls
// showEnterView. The tests press buttons and read back the trace, the loader's record and
// Global::awardDic. Table rows and awardLevel have to be set before the panel is opened, so that
// opening sees them. Where a paid request matters, HoldAds keeps its answer, and the state before
// and after it can be checked.
int GroupKey() {
    return km::Preferences::Instance().GetInt(ContrastTest::CONTRAST_TEST_KEY(), 0);
}

// Both builders write into the same resources_ folder they read the template from, under names of
// their own, so the entry template itself stays unchanged between cases.
class OlderEntryPanelsTest : public EntryTest {
protected:
    // Parsed anew on each call, so the edits a builder makes to its copy don't reach the next
    // panel.
    json EntryDocument() const {
        std::ifstream in(resources_ / "UnPack/LeveLEnterInfo.json");
        return json::parse(in);
    }
    // Returns a reference into doc, so edits to it change the document that gets saved. It stays
    // valid while other arrays, such as the root's children, grow; adding to the components array
    // itself could move it. With no match the test is marked failed, and doc comes back just so
    // that there is something to return.
    static json& PanelComponent(json& doc) {
        for (json& c : doc["root"]["components"])
            if (c["type"] == "EnterViewPanel") return c;
        ADD_FAILURE() << "no panel component";
        return doc;
    }
    // The temporary stream closes at the end of its statement, so the file is complete before
    // anything loads it. The cache is cleared last because tests save the same path again in later
    // cases, and a load must then read the new file.
    void AddDocument(const std::string& path, const json& doc) {
        const auto file = resources_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << doc.dump();
        km::Resources::ClearCache();
    }

    // The shipped template with the backup form in place of the panel, at its own award level.
    EnterViewPanelBak* OpenBak(int level, EnterViewPanel::Loader worker = nullptr) {
        json doc = EntryDocument();
        json& panel = PanelComponent(doc);
        panel["type"] = "EnterViewPanelBak";
        // With the serialized value gone the component keeps its own default, which the check for
        // 500 below confirms.
        panel["fields"].erase("getAwardLevel");
        doc["root"]["name"] = "LeveLEnterInfoBak";
        AddDocument("UnPack/LeveLEnterInfoBak", doc);
        GameObject* obj = UnPackTemplates::Instantiate("UnPack/LeveLEnterInfoBak");
        EnterViewPanelBak* p = obj ? obj->GetComponent<EnterViewPanelBak>() : nullptr;
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        EXPECT_EQ(p->getAwardLevel, 500);
        // Must come before showEnterView, whose choice of play button and clip depends on this
        // value.
        if (awardLevel > 0) p->getAwardLevel = awardLevel;
        Global::currLevel(level);  // as an opener sets it
        StageWrapperData entry;
        entry.challengeData = Tables().GetChallengeDataByID(level);
        p->showEnterView(entry, std::move(worker));
        return p;
    }
    // Award level for the next OpenBak; 0 keeps the component's default of 500. Level 14 against
    // 13 gives the paid roll, against 14 the award level itself, which hides the play button.
    int awardLevel = 0;

    // The first form: the entry template's widgets, the box's clips and three award markers.
    EnterView* OpenFirst(int level, EnterView::Loader loader = nullptr) {
        // Clips with a length but no curves: they move nothing, yet can be seen playing for 0.3 s
        // and 0.4 s.
        for (const auto& [clip, length] : {std::pair{"UnlockTipsAni", 0.3}, std::pair{"Level_Box_open", 0.4}})
            AddDocument(std::string("UnPack/Anim/") + clip,
                        json{{"type", "clip"}, {"length", length}, {"curves", json::array()}});
        json doc = EntryDocument();
        json& panel = PanelComponent(doc);
        // A copy, because the panel's fields are replaced below by the reduced set.
        json fields = panel["fields"];
        json kept = json::object();
        for (const char* key :
             {"StageNum", "btnClose", "btnPlay", "loading", "play", "lightCircul", "mainAni", "ani", "btnAD",
              "weaponType", "sprayer", "commonWeapon", "horizontalStripe", "horizontalStripeRed"})
            kept[key] = fields[key];
        // Each marker starts inactive and has one child with a Text, which is the shape Award()
        // reads. The panel's field then refers to the marker by its object name.
        for (const char* marker : {"award_bullet", "award_range", "award_time"}) {
            doc["root"]["children"].push_back(
                {{"name", marker},
                 {"active", false},
                 {"layer", "UI"},
                 {"components", json::array({{{"type", "RectTransform"}}})},
                 {"children", json::array({{{"name", "label"},
                                            {"layer", "UI"},
                                            {"components", json::array({{{"type", "RectTransform"}},
                                                                        {{"type", "Text"}}})}}})}});
            kept[marker] = {{"ref", marker}};
        }
        panel["type"] = "EnterView";
        panel["fields"] = kept;
        // The two clips written above join Level_Box_bullet in the box's clip list, so that the
        // panel can play them by name.
        for (json& child : doc["root"]["children"])
            if (child["name"] == "box")
                for (json& c : child["components"])
                    if (c["type"] == "Animation")
                        c["fields"]["clips"] = {"UnPack/Anim/Level_Box_bullet", "UnPack/Anim/UnlockTipsAni",
                                                "UnPack/Anim/Level_Box_open"};
        doc["root"]["name"] = "EnterViewFirst";
        AddDocument("UnPack/EnterViewFirst", doc);
        GameObject* obj = UnPackTemplates::Instantiate("UnPack/EnterViewFirst");
        EnterView* p = obj ? obj->GetComponent<EnterView>() : nullptr;
        EXPECT_NE(p, nullptr);
        Global::currLevel(level);
        // An id without a row passes null here, which the last test of the first form uses.
        if (p) p->showEnterView(Tables().GetChallengeDataByID(level), std::move(loader));
        return p;
    }
    // An empty result means that no award is shown: the handle is null or the marker is inactive.
    // Otherwise it is the label of the marker's first child, such as X2 or +10s.
    static std::string Award(const km::Handle<km::GameObject>& marker) {
        GameObject* obj = marker.Get();
        if (!obj || !obj->IsActiveSelf()) return "";
        return obj->GetTransform().GetChild(0)->GetGameObject()->GetComponent<km::Text>()->GetText();
    }
};

// ---- the backup form

TEST_F(OlderEntryPanelsTest, BackupFormShowsThresholdsAndNeitherStripeNorPreparedRoll) {
    // The row is edited before opening, as the panel is given a pointer to it. ConstraintType 1 is
    // the value that turns the stripe red in the first form, so the stripe check below marks a
    // real difference between the two.
    corvane::ChallengeDataDefine* row = Tables().GetChallengeDataByID(14);
    row->ConstraintType = 1;
    row->Condition = {120, 340, 560};
    km::Preferences::Instance().SetString("14REWARD", "93");  // a stored prize it does not show
    EnterViewPanelBak* p = OpenBak(14);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->StageNum.Get()->GetText(), "STAGE 14");
    EXPECT_NE(p->horizontalStripe.Get()->GetSprite(), p->horizontalStripeRed);
    EXPECT_NE(p->unlockTip.Get()->GetSprite(), p->lvTip_En) << "no unlock-tip picture";
    EXPECT_FALSE(p->isHasTrial);
    EXPECT_EQ(Roller(p)->rewardItemId, 0) << "no roll prepared";
    const auto& scores = p->targetInfo.Get()->scores;
    // Ends the test if there are fewer than three texts, since the next lines index 0 to 2.
    ASSERT_GE(scores.size(), 3u);
    EXPECT_EQ(scores[0].Get()->GetText(), "120");
    EXPECT_EQ(scores[1].Get()->GetText(), "340");
    EXPECT_EQ(scores[2].Get()->GetText(), "560");
    EXPECT_TRUE(Playing(p->mainAni, "EnterLevelAniDefault")) << "14 is far below 500";
}

// Level 12 lies below the award level 500, level 14 equals 14, and level 14 lies above 13. The
// play button is hidden in the equal case alone, while goUnlock stays inactive in all three.
TEST_F(OlderEntryPanelsTest, BackupFormLeavesTheUnlockHintAlone) {
    struct Case {
        const char* name;
        int level;
        int award;
        bool playShown;
    };
    for (const Case& c :
         {Case{"locked", 12, 500, true}, Case{"award level", 14, 14, false}, Case{"paid", 14, 13, true}}) {
        SCOPED_TRACE(c.name);
        awardLevel = c.award;
        EnterViewPanelBak* p = OpenBak(c.level);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->goUnlock.Get()->IsActiveSelf()) << "as the template has it";
        EXPECT_EQ(Shown(p->btnPlay), c.playShown);
        // A frame runs after the destroy so that the next case opens its panel in a scene without
        // this one.
        GameObject::Destroy(p->GetGameObject());
        Step();
    }
}

TEST_F(OlderEntryPanelsTest, BackupFormPlayLoadsOpensTheBattleAndStaysOpen) {
    // Raised before opening so that a reset by the panel would show, then lowered by hand so that
    // the press starts from false.
    AdManager::IsOpenRollerAD() = true;
    std::vector<int> loaded;
    EnterViewPanelBak* p = OpenBak(14, [&loaded](const StageWrapperData& e) {
        loaded.push_back(e.challengeData ? e.challengeData->ID : 0);
    });
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AdManager::IsOpenRollerAD()) << "the backup form leaves the flag alone";
    AdManager::IsOpenRollerAD() = false;
    // The frame and the clear keep lines written while opening out of the trace that is checked
    // after the press.
    Step();
    Clear();
    ASSERT_TRUE(Press(p->btnPlay));
    // No frame runs between the press and this check, so the loader has to be called within the
    // press.
    EXPECT_EQ(loaded, std::vector<int>{14}) << "at once: no interstitial gate";
    EXPECT_EQ(Kinds({"event", "analytics EventLevelStart"}),
              (Strings{"event UI_OPEN Battle", "analytics EventLevelStart Level=00014"}));
    Seconds(1);
    EXPECT_NE(GameObject::Find("LeveLEnterInfoBak(Clone)"), nullptr) << "the panel stays open";
}

// Level 14 over an award level of 13 makes the roll a paid one. Both analytics lines appear once
// the held answer comes, on failure as well as on success; a failure also opens TipPurchase.
TEST_F(OlderEntryPanelsTest, BackupFormPaidRollReportsOnTheAnswerAndSetsNoRollerFlag) {
    for (bool success : {true, false}) {
        SCOPED_TRACE(success ? "success" : "failure");
        HoldAds();
        awardLevel = 13;
        EnterViewPanelBak* p = OpenBak(14);
        ASSERT_NE(p, nullptr);
        Step();
        Clear();
        ASSERT_TRUE(Press(p->btnAD));
        EXPECT_EQ(Kinds({"analytics"}), Strings{}) << "nothing at the tap";
        ASSERT_TRUE(answer);
        // Calling the held answer by hand stands for the provider finishing. The panel reacts
        // within this call, with no frame in between.
        answer(success, "", 0);
        EXPECT_EQ(Kinds({"analytics"}),
                  (Strings{fmt::format("analytics EVT_REWARDEDAD_SUCCESS groupID={} TYPE=Roller LEVEL=14",
                                       GroupKey()),
                           fmt::format("analytics EVT_RWD_Roller groupID={} LEVEL=14", GroupKey())}));
        EXPECT_FALSE(AdManager::IsOpenRollerAD());
        EXPECT_EQ(Kinds({"ui"}), success ? Strings{} : Strings{"ui open TipPurchase(Clone)"});
        GameObject::Destroy(p->GetGameObject());
        Step();
    }
}

// ---- the first form

TEST_F(OlderEntryPanelsTest, FirstFormShowsTheBareIdAndTheBoxByTheAwardLevel) {
    // Level 9 becomes both time-limited and a shotgun level, which checks the red stripe and the
    // sprayer icon together. This form's award level is 7: play is hidden there and shown at 5, 8
    // and 9.
    Tables().GetChallengeDataByID(9)->ConstraintType = 1;
    Tables().GetLevelByID(9)->fittedWeapon = 2;
    struct Case {
        const char* name;
        int level;
        bool red;
        const char* icon;
        bool playShown;
        const char* clip;
        const char* boxClip;
    };
    const Case cases[] = {
        {"below", 5, false, "commonWeapon", true, "EnterLevelAniDefault", nullptr},
        {"award level", 7, false, "commonWeapon", false, "EnterLevelAni_1", "Level_Box_open"},
        {"above", 8, false, "commonWeapon", true, "EnterLevelAni_1", "Level_Box_open"},
        {"time-limited shotgun", 9, true, "sprayer", true, "EnterLevelAni_1", "Level_Box_open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterView* p = OpenFirst(c.level);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->StageNum.Get()->GetText(), std::to_string(c.level));
        EXPECT_EQ(p->horizontalStripe.Get()->GetSprite() == p->horizontalStripeRed, c.red);
        const km::SpriteRef& icon = p->weaponType.Get()->GetSprite();
        // Turned into a name so that a mismatch prints which icon was shown.
        EXPECT_STREQ(icon == p->commonWeapon ? "commonWeapon"
                     : icon == p->sprayer    ? "sprayer"
                                             : "none",
                     c.icon);
        EXPECT_EQ(Shown(p->btnPlay), c.playShown);
        EXPECT_TRUE(Playing(p->mainAni, c.clip));
        if (c.boxClip) {
            EXPECT_TRUE(Playing(p->ani, c.boxClip));
        }
        GameObject::Destroy(p->GetGameObject());
        Step();
    }
}

TEST_F(OlderEntryPanelsTest, FirstFormBoxBelowTheAwardLevelOnlyPlaysItsHint) {
    EnterView* p = OpenFirst(6);
    ASSERT_NE(p, nullptr);
    Step();
    Clear();
    ASSERT_TRUE(Press(p->btnAD));
    EXPECT_TRUE(Playing(p->ani, EnterView::kTipsAni));
    Seconds(1);
    EXPECT_EQ(Kinds({"sound", "analytics", "ui"}), Strings{});
    EXPECT_TRUE(Global::awardDic.empty());
}

// The award is drawn within the press, so its label can be read at once. 0.45 s is 27 frames and
// the further 0.1 s makes 33, which puts the play button's appearance, due at frame 30, between
// the two checks.
TEST_F(OlderEntryPanelsTest, FirstFormOpensTheFreeBoxAndShowsPlayHalfASecondLater) {
    EnterView* p = OpenFirst(7);
    ASSERT_NE(p, nullptr);
    Step();
    Clear();
    ASSERT_TRUE(Press(p->btnAD));
    EXPECT_FALSE(Usable(p->btnAD));
    EXPECT_TRUE(Playing(p->ani, "Level_Box_bullet"));
    const std::string bullets = Award(p->award_bullet);
    ASSERT_FALSE(bullets.empty()) << "level 7 is a rifle level";
    EXPECT_EQ(Kinds({"sound"}), Strings{});
    Seconds(0.45);
    EXPECT_FALSE(Shown(p->btnPlay));
    EXPECT_EQ(Kinds({"sound"}), Strings{"sound SE_BINGOBOARD 1"}) << "at half the box clip";
    Seconds(0.1);
    EXPECT_TRUE(Shown(p->btnPlay));
    EXPECT_EQ(Kinds({"analytics"}), Strings{}) << "the free box reports nothing";
    EXPECT_EQ(bullets, fmt::format("X{}", Global::awardDic.at(7)));
}

// Draws awards directly through SetAwardType with fixed seeds. A draw is a number a from 1 to 3,
// stored times the unit: a = 2 is stored as 2 and shown as X2 for bullets, or stored as 10 and
// shown as +10s for time.
TEST_F(OlderEntryPanelsTest, FirstFormAwardFollowsTheLevelsKind) {
    struct Case {
        const char* name;
        int fitted;
        int constraint;
        const char* marker;  // award_bullet, award_range, award_time or none
        int unit;            // the stored value is unit * a
    };
    const Case cases[] = {
        {"rifle", 0, 0, "award_bullet", 1},
        {"shotgun", 2, 0, "award_range", 5},
        {"time-limited rifle", 0, 1, "award_time", 5},
        {"other kind", 1, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tables().GetLevelByID(8)->fittedWeapon = c.fitted;
        Tables().GetChallengeDataByID(8)->ConstraintType = c.constraint;
        // The ratio belongs to the player and outlasts a panel, so each case starts from 1.0. A
        // draw's ratio is also expected to count from 1.0, not from the draw before it.
        corvane::Player::instance().SetShotgunRangeRatio(1.0f);
        Global::awardDic[3] = 9;  // an older award: the draw clears the map
        EnterView* p = OpenFirst(8);
        ASSERT_NE(p, nullptr);
        std::vector<int> drawn;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            km::Random::Global().Seed(seed);
            p->SetAwardType();
            EXPECT_EQ(Global::awardDic.count(3), 0u);
            // Leaves before the division below, as this case has a unit of 0.
            if (!c.marker) {
                EXPECT_TRUE(Global::awardDic.empty());
                continue;
            }
            ASSERT_EQ(Global::awardDic.size(), 1u);
            const int value = Global::awardDic.at(8);
            const int a = value / c.unit;
            drawn.push_back(a);
            const std::string text = c.unit == 1         ? fmt::format("X{}", a)
                                     : c.constraint == 1 ? fmt::format("+{}s", value)
                                                         : fmt::format("+{}%", value);
            const km::Handle<km::GameObject>& marker =
                std::string(c.marker) == "award_bullet"  ? p->award_bullet
                : std::string(c.marker) == "award_range" ? p->award_range
                                                         : p->award_time;
            EXPECT_EQ(Award(marker), text);
            if (c.fitted == 2 && c.constraint == 0) {
                EXPECT_FLOAT_EQ(corvane::Player::instance().shotgunRangeRatio(), 1.0f + 0.5f * a);
            }
        }
        // The twelve seeds have to reach both ends of the range. A change to the random generator,
        // or to how often the draw uses it, can call for other seeds.
        if (c.marker) {
            EXPECT_EQ(*std::min_element(drawn.begin(), drawn.end()), 1);
            EXPECT_EQ(*std::max_element(drawn.begin(), drawn.end()), 3);
        } else {
            EXPECT_FLOAT_EQ(corvane::Player::instance().shotgunRangeRatio(), 1.0f);
        }
        GameObject::Destroy(p->GetGameObject());
        Step();
    }
}

// Level 8 is above the award level 7, so the box costs a rewarded request. Play is locked while
// the request is pending and released by either answer; the award and the box clip come with
// success alone.
TEST_F(OlderEntryPanelsTest, FirstFormPaidBoxReportsOnTheAnswer) {
    for (bool success : {true, false}) {
        SCOPED_TRACE(success ? "success" : "failure");
        HoldAds();
        // The map is global and the successful pass leaves an award in it, which would spoil the
        // count in the failing pass.
        Global::awardDic.clear();
        EnterView* p = OpenFirst(8);
        ASSERT_NE(p, nullptr);
        Step();
        Clear();
        ASSERT_TRUE(Press(p->btnAD));
        EXPECT_EQ(Kinds({"analytics"}), Strings{});
        EXPECT_FALSE(Usable(p->btnPlay));
        ASSERT_TRUE(answer);
        answer(success, "", 0);
        EXPECT_EQ(Kinds({"analytics"}),
                  (Strings{fmt::format("analytics EVT_REWARDEDAD_SUCCESS groupID={} TYPE=Roller LEVEL=8",
                                       GroupKey()),
                           fmt::format("analytics EVT_RWD_Roller groupID={} LEVEL=8", GroupKey())}));
        EXPECT_TRUE(Usable(p->btnPlay));
        EXPECT_EQ(Playing(p->ani, "Level_Box_bullet"), success);
        EXPECT_EQ(Global::awardDic.size(), success ? 1u : 0u);
        EXPECT_EQ(Kinds({"ui"}), success ? Strings{} : Strings{"ui open TipPurchase(Clone)"});
        GameObject::Destroy(p->GetGameObject());
        Step();
    }
}

// This form's loader takes the table row itself rather than a StageWrapperData; a null row would
// be recorded as 0.
TEST_F(OlderEntryPanelsTest, FirstFormPlayLoadsTheRowOpensTheBattleAndLogsTheStart) {
    std::vector<int> loaded;
    EnterView* p = OpenFirst(
        8, [&loaded](const corvane::ChallengeDataDefine* row) { loaded.push_back(row ? row->ID : 0); });
    ASSERT_NE(p, nullptr);
    Step();
    Clear();
    ASSERT_TRUE(Press(p->btnPlay));
    EXPECT_EQ(loaded, std::vector<int>{8});
    EXPECT_EQ(Kinds({"event", "analytics EventLevelStart"}),
              (Strings{"event UI_OPEN Battle", "analytics EventLevelStart Level=00008"}));
}

TEST_F(OlderEntryPanelsTest, FirstFormWithoutARowShowsNothing) {
    // Cleared before opening, because the error is logged while the panel is being shown.
    ClearLog();
    EnterView* p = OpenFirst(9999);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(CountLog("EnterView: no challenge row", km::LogLevel::Error), 1);
    ASSERT_TRUE(Press(p->btnAD));  // plays the locked hint, draws nothing
    EXPECT_TRUE(Global::awardDic.empty());
}

}  // namespace
}  // namespace entrytest

// The mate skills of the battle HUD on a loaded level: each skill entry's text, background and
// size; only collected mates listed; mate 0 granted once from best level 500; the remove-wind
// button shown once per HUD on a level with wind, a broadcast on a level without wind not using
// the check up, and its press removing the wind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/Player.h"
#include "data/progress/PlayerShootParam.h"
#include "engine/content/Instantiate.h"
#include "engine/events/Messenger.h"
#include "engine/ui/RectTransform.h"
#include "services/ads/ContrastTest.h"
#include "shooting/wind/WindManager.h"
#include "src/battle/view/LoadedLevelFixture.h"
#include "weapons/MateSkillContrl.h"

namespace {

// Checks the mate skills of the battle HUD on the view that the base fixture loads for level 3.
// Tests fill mate pieces or set the best level in the player record, then call the controller or
// send it a broadcast, and read back the list entries, the button and the trace. The record, the
// tables, the wind manager and the feature switches are shared state that the controller reads or
// writes. `isInit` and `hasSkill` on the controller carry its state between broadcasts, so the
// order of the calls matters.
class MateSkillContrlTest : public battletest::LoadedLevelTest {
protected:
    void SetUp() override {
        LoadedLevelTest::SetUp();
        mates = view->mateSkillContrl.Get();
        ASSERT_NE(mates, nullptr);
        ASSERT_NE(mates->goPrefab.Get(), nullptr);
        ContrastTest::SetMetas({ContrastTest::ADD_GAMEMATE, ContrastTest::OPEN_WIND});
    }
    // Fills every piece of the mate (the last one a fragment short when `shortByOne`).
    void Collect(int32_t mateId, bool shortByOne = false) {
        const std::vector<int32_t>& pieces = Tables().GetGameMateByID(mateId)->equipments;
        for (size_t i = 0; i < pieces.size(); ++i) {
            // The amount is the piece's own maximum. For mate 1, with pieces of 20 and 15, a full
            // collect adds 20 and 15, and `shortByOne` adds 20 and 14.
            const int32_t need = Tables().GetMateEquipmentByID(pieces[i])->maxFragmentCount;
            corvane::Player::instance().AddEquipmentFragments(
                pieces[i], shortByOne && i + 1 == pieces.size() ? need - 1 : need);
        }
    }
    // The entries made under the list (the template stays hidden).
    std::vector<MateSkillInfo*> Entries() const {
        std::vector<MateSkillInfo*> out;
        km::Transform& list = mates->content.Get()->GetTransform();
        for (int i = 0; i < list.GetChildCount(); ++i) {
            km::GameObject* o = list.GetChild(i)->GetGameObject();
            if (o != mates->goPrefab.Get() && o->IsActiveSelf())
                out.push_back(o->GetComponent<MateSkillInfo>());
        }
        return out;
    }
    // Entries returns a separate vector, so destroying objects here does not shift the child
    // indexes being walked. The immediate destroy empties the list before the next call fills it,
    // without waiting for a frame.
    void ClearEntries() {
        for (MateSkillInfo* e : Entries())
            km::GameObject::DestroyImmediate(e->GetGameObject());
    }
    // Makes `level` the best level, then the battle's parameters those of level 3 again.
    static void SetBest(int level) {
        // The best level rises through a won round: create the round at `level`, report the win,
        // then let changeParam record it. Level 3 may be created only after that, or the win would
        // count for level 3.
        Proxy()->create(1, 100, 100, 100, level, Hand::LeftHand, GameMode::Play, GameType::TargetPractice, 0);
        Qel::Data::PlayerShootParam won;
        won.winLose = WinOrLose::Win;
        Proxy()->shootParam(won);
        Proxy()->changeParam(GameType::TargetPractice);
        Proxy()->create(1, 100, 100, 100, 3, Hand::LeftHand, GameMode::Play, GameType::TargetPractice, 0);
    }
    // Lines with `text`, read once the saves SetBest started have written theirs.
    int Count(const std::string& text) const {
        // Matches a substring anywhere in the line, so a text without a mate id counts the lines
        // of all mates.
        int n = 0;
        for (const std::string& l : Trace())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    bool ButtonShown() const { return mates->btn_removeWind.Get()->GetGameObject()->IsActiveSelf(); }

    MateSkillContrl* mates = nullptr;
};

TEST_F(MateSkillContrlTest, EachSkillEntryShowsItsTextBackgroundAndSize) {
    struct Case {
        int32_t mate;
        int type;
        float value;
        const char* text;  // none: no text nor background
        bool blue;
        float width;
    };
    // Types 1 and 2 show the value as a percentage, 0.1 as "+10%" and 0.15 as "-15%". Type 3 shows
    // the plain number, 2.0 as "Times+2", on a wider background. Types 0 and 4 show an icon alone.
    const Case cases[] = {
        {1, 1, 0.1f, "+10%", false, 65.0f},    {2, 2, 0.15f, "-15%", true, 65.0f},
        {3, 3, 2.0f, "Times+2", false, 95.0f}, {0, 0, 0.0f, nullptr, false, 0.0f},
        {4, 4, 1.0f, nullptr, false, 0.0f},
    };
    for (const Case& c : cases) {
        const corvane::GameMateDefine* row = Tables().GetGameMateByID(c.mate);
        ASSERT_NE(row, nullptr);
        // Pins the table row first, so a change in the content fails here and not as a puzzling
        // text or width below.
        ASSERT_EQ(row->mateSkillType, c.type);
        ASSERT_FLOAT_EQ(row->skillResult, c.value);
        km::GameObject* copy = km::Instantiate(*mates->goPrefab.Get());
        MateSkillInfo* entry = copy->GetComponent<MateSkillInfo>();
        ASSERT_NE(entry, nullptr);
        entry->OnInit(c.mate);
        // Indexed by skill type, so the order must follow types 0 to 4.
        const km::SpriteRef icons[] = {entry->icon_crown, entry->icon_gold, entry->icon_windResistance,
                                       entry->icon_times, entry->icon_disableWind};
        EXPECT_EQ(entry->icon.Get()->GetSprite(), icons[c.type]) << c.mate;
        EXPECT_EQ(entry->icon.Get()->GetGameObject()->GetComponent<km::RectTransform>()->GetSizeDelta(),
                  icons[c.type]->size)
            << "the icon at its native size";
        km::GameObject* bg = entry->bgText.Get()->GetGameObject();
        EXPECT_EQ(bg->IsActiveSelf(), c.text != nullptr) << c.mate;
        EXPECT_EQ(entry->textInfo.Get()->GetGameObject()->IsActiveSelf(), c.text != nullptr) << c.mate;
        // Entries without text have both objects hidden, so their text, sprite and width are not
        // compared.
        if (!c.text) continue;
        EXPECT_EQ(entry->textInfo.Get()->GetText(), c.text);
        EXPECT_EQ(entry->bgText.Get()->GetSprite(), c.blue ? entry->bgText_blue : entry->bgText_green);
        EXPECT_EQ(bg->GetComponent<km::RectTransform>()->GetSizeDelta(), glm::vec2(c.width, 31.5f));
    }
}

TEST_F(MateSkillContrlTest, OnlyCollectedMatesAreListedAndTheListOpensOnlyWithOne) {
    // Drops whatever the loaded HUD already listed, so the entries checked below come from the
    // calls in this test.
    ClearEntries();
    mates->HandleMateSkill();
    EXPECT_FALSE(mates->hasSkill);
    km::Messenger::Broadcast("ON_SHOW_SKILLINFO");
    EXPECT_FALSE(mates->mTransPoint.Get()->IsActiveSelf()) << "nothing to show";

    // Mate 3 is filled before mate 1 on purpose: the expected order 1, 3 then cannot come from the
    // order of collecting.
    Collect(3);
    Collect(1);
    // A piece one fragment short keeps mate 4 out.
    Collect(4, true);
    mates->HandleMateSkill();
    EXPECT_TRUE(mates->hasSkill);
    // An entry is recognised by its icon, gold for type 1 and times for type 3. Any other becomes
    // -1 and fails the comparison.
    std::vector<int> types;
    for (MateSkillInfo* e : Entries())
        types.push_back(e->icon.Get()->GetSprite() == e->icon_gold    ? 1
                        : e->icon.Get()->GetSprite() == e->icon_times ? 3
                                                                      : -1);
    EXPECT_EQ(types, (std::vector<int>{1, 3})) << "table order";
    km::Messenger::Broadcast("ON_SHOW_SKILLINFO");
    EXPECT_TRUE(mates->mTransPoint.Get()->IsActiveSelf());
}

TEST_F(MateSkillContrlTest, BestLevel500GrantsMate0Once) {
    corvane::Player& player = corvane::Player::instance();
    SetBest(499);
    // Adding the component to a new active object is enough to run the grant check, so each object
    // here acts as one more battle HUD. 499 is the last best level that grants nothing.
    km::GameObject::Create("Hud499")->AddComponent<MateSkillContrl>();
    EXPECT_NE(player.MateState(0), corvane::data::MateOwn);
    EXPECT_EQ(Count("analytics EVT_MATE_UNLOCK"), 0);

    SetBest(500);
    km::GameObject::Create("Hud500")->AddComponent<MateSkillContrl>();
    EXPECT_EQ(player.MateState(0), corvane::data::MateOwn);
    // No fragments were added in this test: a mate that is owned counts as collected without them.
    EXPECT_TRUE(MateSkillContrl::IsCollected(0));
    EXPECT_EQ(Count("analytics EVT_MATE_UNLOCK MATE_ID=0"), 1);
    EXPECT_EQ(Count("analytics EVT_MATE_EQUIPED MATE_ID=0"), 1);
    km::GameObject::Create("NextHud")->AddComponent<MateSkillContrl>();
    EXPECT_EQ(Count("analytics EVT_MATE_UNLOCK"), 1) << "an owned mate is not granted again";
}

TEST_F(MateSkillContrlTest, TheRemoveWindButtonShowsOncePerHudAndItsPressRemovesTheWind) {
    // Mate 4 has skill type 4, the one behind the remove-wind button.
    Collect(4);
    // Points at the table row itself, so writing `windMax` below changes what the controller reads
    // for the running level.
    corvane::LevelDefine* level = Tables().GetLevelByID(3);
    // The loaded HUD may already have used its one check, so the latch is cleared to start from a
    // known state.
    mates->isInit = false;

    // A level without wind: no button, and the check is still to come.
    level->windMax = 0.0f;
    km::Messenger::Broadcast("ON_SHOW_SKILL_BTN");
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(mates->isInit);

    level->windMax = 0.9f;
    km::Messenger::Broadcast("ON_SHOW_SKILL_BTN");
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(mates->isInit);

    ClearTrace();
    // Starts from no resistance, so the 1 read after the press comes from the press.
    WindManager::Instance().windResistance = 0.0f;
    mates->OnClickRemoveWind();
    EXPECT_FLOAT_EQ(WindManager::Instance().windResistance, 1.0f);
    EXPECT_EQ(Count("sound SE_SCORE_SHOW"), 1);
    EXPECT_FALSE(ButtonShown());
    km::Messenger::Broadcast("ON_SHOW_SKILL_BTN");
    EXPECT_FALSE(ButtonShown()) << "once per battle HUD";

    // Without the wind switch the check never runs.
    ContrastTest::SetMetas({ContrastTest::ADD_GAMEMATE});
    // Cleared again so that the latch cannot be what keeps the button hidden. Mate 4 is still
    // collected and the wind is still 0.9, which leaves the missing switch as the cause.
    mates->isInit = false;
    km::Messenger::Broadcast("ON_SHOW_SKILL_BTN");
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(mates->isInit);
}

}  // namespace

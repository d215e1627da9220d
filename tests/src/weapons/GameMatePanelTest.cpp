// The mate screen on the scene "Game_Mate" built from the content, with records made here: the
// fly-in of temporary fragments (timing, counts, slider, release, unlock, equip), switching mates
// and leaving mid-flight, the layout rules of the buttons, arrows and cells, the model's
// materials and the origin popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/events/Messenger.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "frame/res/ResLoaderMgr.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/tips/AlertTips.h"
#include "weapons/EquipmentOriginInfo.h"
#include "weapons/GameMateCtrl.h"
#include "weapons/GameMatePanel.h"
#include "weapons/MateEquipmentItem.h"

namespace {

using corvane::Player;

constexpr float kGreen[] = {78.0f / 255.0f, 1.0f, 120.0f / 255.0f};

class GameMatePanelTest : public weapontest::WeaponTest {
protected:
    static Player& Record() { return Player::instance(); }
    // A piece with `shown` fragments seen and `waiting` more still to fly in.
    static void Piece(int32_t piece, int32_t shown, int32_t waiting) {
        Record().AddEquipmentFragments(piece, shown);
        Record().ReleaseTempFragments(piece);
        if (waiting > 0) Record().AddEquipmentFragments(piece, waiting);
    }
    // Loads "Game_Mate" as the tab does and runs its first frames.
    GameMatePanel* Open() {
        Qel::Loader::ResLoaderMgr::Instance().LoadSceneAsync("Game_Mate", Qel::Loader::ResCacheMode::Template,
                                                             {}, {});
        for (int i = 0; i < 120 && !km::SceneManager::FindFirst<GameMatePanel>(); ++i)
            Step();
        Step();
        panel = km::SceneManager::FindFirst<GameMatePanel>();
        return panel;
    }
    km::GameObject* Button(int32_t mate) const { return panel->ButtonOf(mate); }
    void Select(int32_t mate) { panel->OnClickBtn(Button(mate)); }
    MateEquipmentItem* Cell(size_t i) const { return panel->mateEquipmentItems.at(i).Get(); }
    std::vector<MateEquipmentItem*> ShownCells() const {
        std::vector<MateEquipmentItem*> out;
        for (const auto& h : panel->mateEquipmentItems)
            if (h.Get() && h.Get()->GetGameObject()->IsActiveSelf()) out.push_back(h.Get());
        return out;
    }
    static bool Shown(km::GameObject* o) { return o && o->IsActiveSelf(); }
    template <class T>
    static bool Shown(const km::Handle<T>& h) {
        return h.Get() && h.Get()->GetGameObject()->IsActiveSelf();
    }
    static std::string TextOf(const km::Handle<km::Text>& h) { return std::string(h.Get()->GetText()); }
    // The flying clones, live ones only.
    std::vector<km::GameObject*> Clones() const {
        std::vector<km::GameObject*> out;
        for (const auto& [clone, cell] : panel->mDic)
            if (clone.Get()) out.push_back(clone.Get());
        return out;
    }
    static std::vector<std::string> AlertTexts() {
        std::vector<std::string> out;
        for (AlertTips* tip : {km::SceneManager::FindFirst<AlertTips>(true)})
            if (tip && tip->tipsContent.Get()) out.emplace_back(tip->tipsContent.Get()->GetText());
        return out;
    }
    // Steps until `done` holds (at most `limit` frames); the frames stepped, -1 when it never did.
    template <class F>
    static int FramesUntil(F done, int limit = 240) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }

    GameMatePanel* panel = nullptr;
};

// Mate 1 (pieces 1 of 20 and 2 of 15) full, with 5 fragments of each still to fly in.
TEST_F(GameMatePanelTest, WaitingFragmentsFlyInThenTheLastArrivalUnlocksAndEquipMarksTheMate) {
    Piece(1, 15, 5);
    Piece(2, 10, 5);
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(Record().CurMateSelect(), 0);
    EXPECT_TRUE(Shown(Button(1)->GetTransform().GetChild(2)->GetGameObject())) << "red mark: fragments wait";
    EXPECT_FALSE(Shown(Button(2)->GetTransform().GetChild(2)->GetGameObject()));

    Select(1);
    ASSERT_EQ(panel->curMateId, 1);
    ASSERT_EQ(ShownCells().size(), 2u);
    EXPECT_FALSE(Shown(Button(1)->GetTransform().GetChild(2)->GetGameObject()));
    // Full pieces with fragments on the way show their count and slider, and the mate is locked.
    for (auto [i, cur, all, share] :
         {std::tuple{0, "15", "/20", 0.75f}, std::tuple{1, "10", "/15", 10.0f / 15}}) {
        MateEquipmentItem* cell = Cell(i);
        EXPECT_EQ(TextOf(cell->textCur), cur);
        EXPECT_EQ(TextOf(cell->textAll), all);
        EXPECT_NEAR(cell->mSlider.Get()->GetValue(), share, 1e-5);
        EXPECT_TRUE(Shown(cell->mSlider));
        EXPECT_FALSE(Shown(cell->imgCollectComplete));
    }
    EXPECT_TRUE(Shown(panel->goLocked.Get()));
    EXPECT_FALSE(Shown(panel->btnEquip));
    EXPECT_EQ(TextOf(panel->textCount), "(0/2) Coins from levels grow by 10%.");
    GameMateCtrl* model = panel->gameMateCtrl.Get();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->isDataCorrect);
    for (const auto& mesh : model->goEquipments)
        EXPECT_EQ(mesh.Get()->GetComponent<km::Renderer>()->GetSharedMaterial(), model->matCartoon);

    // The clones wait hidden at modelTrans, then show 0.3 s later within 100 of it.
    ASSERT_EQ(Clones().size(), 2u);
    for (km::GameObject* c : Clones()) {
        EXPECT_FALSE(c->IsActiveSelf());
        EXPECT_EQ(c->GetTransform().GetParent(), &panel->modelTrans.Get()->GetTransform());
        EXPECT_EQ(c->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
    }
    const int appear = FramesUntil([&] { return Clones()[0]->IsActiveSelf(); });
    EXPECT_NEAR(appear / 60.0, 0.3, 2.5 / 60);
    for (km::GameObject* c : Clones()) {
        const glm::vec3 p = c->GetTransform().GetLocalPosition();
        EXPECT_LE(std::abs(p.x), 100.0f);
        EXPECT_LE(std::abs(p.y), 100.0f);
        EXPECT_NE(p, glm::vec3(0.0f));
    }
    const size_t sounds = Sounds().size();
    // After the appear clip (0.5 s) the move takes 0.5 s; the arrival raises the count, clamped.
    const int arrive = FramesUntil([&] { return TextOf(Cell(0)->textCur) != "15"; });
    EXPECT_NEAR(arrive / 60.0, 1.0, 2.5 / 60);
    EXPECT_EQ(TextOf(Cell(0)->textCur), "20");
    EXPECT_EQ(TextOf(Cell(1)->textCur), "15");
    EXPECT_EQ(Clones()[0]->GetTransform().GetPosition(),
              Cell(0)->GetGameObject()->GetTransform().GetPosition());
    EXPECT_EQ(Record().GetTempEquipmentFragments(1), 0);
    EXPECT_EQ(Record().GetTempEquipmentFragments(2), 0);
    EXPECT_EQ(Record().GetEquipmentFragments(1), 20);
    EXPECT_EQ(Record().MateState(1), corvane::data::MateCollecting) << "only once the slider ends";
    EXPECT_EQ(CountSound("SE_SCORE_SHOW"), 0);

    // The slider tweens to full in 0.3 s, then the complete mark, the standard material and the
    // unlock.
    const int full = FramesUntil([&] { return Shown(Cell(1)->imgCollectComplete); });
    EXPECT_NEAR(full / 60.0, 0.3, 2.5 / 60);
    Step();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(Cell(i)->mSlider.Get()->GetValue(), 1.0f);
        EXPECT_FALSE(Shown(Cell(i)->mSlider));
        EXPECT_FALSE(Shown(Cell(i)->textTrans.Get()));
        EXPECT_EQ(model->goEquipments[i].Get()->GetComponent<km::Renderer>()->GetSharedMaterial(),
                  model->matStandard);
    }
    EXPECT_EQ(Record().MateState(1), corvane::data::MateOwn);
    EXPECT_EQ(CountSound("SE_SCORE_SHOW"), 1) << "one unlock, however many cells fill";
    EXPECT_TRUE(Shown(panel->btnEquip));
    EXPECT_FALSE(Shown(panel->goLocked.Get()));
    EXPECT_EQ(TextOf(panel->textCount), "(2/2) Coins from levels grow by 10%.");
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(panel->textCount.Get()->color[k], kGreen[k]);
    Step(40);
    for (km::GameObject* c : Clones())
        EXPECT_FALSE(c->IsActiveSelf()) << "hidden after the light clip";
    EXPECT_GT(Sounds().size(), sounds);

    ClearTrace();
    panel->OnClickEquip();
    EXPECT_EQ(Record().CurMateSelect(), 1);
    EXPECT_TRUE(Shown(panel->goEquiped.Get()));
    EXPECT_FALSE(Shown(panel->btnEquip));
    EXPECT_EQ(CountSound("SE_GOLDMEDALCLEAR"), 1);
    EXPECT_EQ(Lines("analytics"), std::vector<std::string>{"analytics EVT_MATE_EQUIPED MATE_ID=1"});
}

TEST_F(GameMatePanelTest, SwitchingOrLeavingMidFlightCancelsTheFlightAndKeepsWhatDidNotArrive) {
    Piece(1, 15, 5);
    Piece(2, 10, 5);
    ASSERT_NE(Open(), nullptr);
    Select(1);
    Step(40);  // the clones have shown and wait for their move
    ASSERT_EQ(Clones().size(), 2u);
    ASSERT_TRUE(Clones()[0]->IsActiveSelf());
    const std::vector<km::TweenHandle> calls = panel->ltdList;
    ASSERT_FALSE(calls.empty());
    std::vector<km::Handle<km::GameObject>> clones;
    for (km::GameObject* c : Clones())
        clones.push_back(c->GetHandle());

    Select(2);
    Step();
    for (const auto& c : clones)
        EXPECT_EQ(c.Get(), nullptr) << "the clones are destroyed";
    for (const km::TweenHandle& h : calls)
        EXPECT_FALSE(km::Tweens::IsAlive(h));
    EXPECT_TRUE(panel->mDic.empty());
    Step(120);
    EXPECT_EQ(Record().GetTempEquipmentFragments(1), 5) << "no arrival later";
    EXPECT_EQ(Record().GetTempEquipmentFragments(2), 5);
    EXPECT_EQ(TextOf(Cell(0)->textCur), "0") << "the cells show mate 2";

    // Back on mate 1 they fly in again.
    Select(1);
    ASSERT_EQ(Clones().size(), 2u);
    Step(120);
    EXPECT_EQ(Record().GetTempEquipmentFragments(1), 0);
    EXPECT_EQ(Record().GetTempEquipmentFragments(2), 0);
    EXPECT_EQ(Record().MateState(1), corvane::data::MateOwn);

    // A pooled cell that shows another piece while its slider still tweens keeps the new
    // piece's share: the previous piece's tween ends with the switch.
    Piece(5, 4, 6);  // mate 0's first piece, 10 at most
    Select(0);
    ASSERT_GT(FramesUntil([&] { return TextOf(Cell(0)->textCur) == "10"; }), 0);
    Select(2);  // its first piece, 3, has nothing
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Cell(0)->mSlider.Get()->GetValue(), 0.0f);
    EXPECT_TRUE(Shown(Cell(0)->mSlider));
    EXPECT_FALSE(Shown(Cell(0)->imgCollectComplete));

    // Leaving mid-flight: "Game" loads and the pending flight does nothing afterwards.
    Piece(3, 10, 5);
    Select(1);
    Select(2);
    Step(20);
    ASSERT_FALSE(Clones().empty());
    ClearTrace();
    panel->OnClickBack();
    EXPECT_EQ(CountSound("UI_BUTTON"), 1);
    const int loaded = FramesUntil([&] { return !Lines("scene").empty(); });
    ASSERT_GT(loaded, 0);
    EXPECT_EQ(Lines("scene").front(), "scene Game");
    panel = nullptr;
    Step(120);
    EXPECT_EQ(Record().GetTempEquipmentFragments(3), 5);
    EXPECT_EQ(Record().MateState(2), corvane::data::MateCollecting);
    EXPECT_EQ(km::SceneManager::FindFirst<GameMatePanel>(true), nullptr);
}

TEST_F(GameMatePanelTest, ButtonsArrowsAndCellAreaFollowTheSelectedMate) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(panel->gameMateList.size(), Tables().GameMate.size());
    const float templateY = panel->contentPos.y;
    ASSERT_NE(templateY, 210.0f);
    struct Case {
        int32_t mate;
        float y;
        bool left, right;
    };
    for (const Case c :
         {Case{0, 210.0f, false, true}, Case{1, templateY, true, true}, Case{4, templateY, true, false}}) {
        SCOPED_TRACE(c.mate);
        Select(c.mate);
        EXPECT_EQ(panel->content.Get()->GetTransform().GetLocalPosition().y, c.y);
        EXPECT_EQ(panel->btnLeft.Get()->interactable, c.left);
        EXPECT_EQ(panel->btnRight.Get()->interactable, c.right);
        EXPECT_FALSE(Shown(Button(c.mate)->GetTransform().GetChild(0)->GetGameObject())) << "coloured face";
        EXPECT_TRUE(Shown(Button(c.mate)->GetTransform().GetChild(1)->GetGameObject()));
    }
    EXPECT_TRUE(Shown(Button(1)->GetTransform().GetChild(0)->GetGameObject())) << "grey face again";

    // The arrows stop at the ends; any button not named "Btn_left" moves right.
    km::GameObject* left = panel->btnLeft.Get()->GetGameObject();
    km::GameObject* other = km::GameObject::Create("Whatever");
    panel->OnClickBtnChange(other);
    EXPECT_EQ(panel->curMateId, 4);
    panel->OnClickBtnChange(left);
    EXPECT_EQ(panel->curMateId, 3);
    Select(0);
    panel->OnClickBtnChange(left);
    EXPECT_EQ(panel->curMateId, 0);
    panel->OnClickBtnChange(other);
    EXPECT_EQ(panel->curMateId, 1);

    // The selected button again: the click sound and nothing else.
    const km::GameObject* firstCell = Cell(0)->GetGameObject();
    Record().AddEquipmentFragments(1, 3);
    Seconds(1.0);  // the clicks above have ended and left the sound channels free
    ClearTrace();
    Select(1);
    EXPECT_EQ(CountSound("UI_BUTTON"), 1);
    EXPECT_TRUE(panel->mDic.empty()) << "no new layout";
    EXPECT_EQ(Cell(0)->GetGameObject(), firstCell);

    // The locked mark's button answers with the tip.
    km::Button* lockButton = panel->goLocked.Get()->GetComponent<km::Button>();
    ASSERT_NE(lockButton, nullptr);
    lockButton->OnClick().Invoke();
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"You have to collect all her equips first!"});
}

TEST_F(GameMatePanelTest, OwnedUnknownAndOversizedMatesAndTheModelsMaterials) {
    // A fixture mate of nine pieces (no model row content), an owned mate without fragments.
    corvane::GameMateDefine& big = Tables().GameMate.emplace_back();
    big.ID = 9;
    big.name = "NoSuchModel";
    big.skillDescription = "Big.";
    big.equipments = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    tabfile::ByteStream stream(std::span<const uint8_t>{});
    tabfile::DataReader reader(stream);
    ASSERT_TRUE(corvane::TableData::BuildIndexes(Tables(), reader)) << stream.error;
    Record().SetMateState(3, corvane::data::MateOwn);
    Record().SetCurMateSelect(9);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(panel->curMateId, 9);
    EXPECT_EQ(ShownCells().size(), 8u) << "pieces beyond the eighth are not shown";
    EXPECT_EQ(panel->gameMateCtrl.Get(), nullptr) << "no model template: no model";
    EXPECT_EQ(TextOf(panel->textCount), "(0/9) Big.");

    // An owned mate: n of n in green and every cell complete, whatever its fragments.
    Select(3);
    EXPECT_EQ(TextOf(panel->textCount), "(3/3) Two more shots on levels with a shot count.");
    EXPECT_FLOAT_EQ(panel->textCount.Get()->color[0], kGreen[0]);
    EXPECT_TRUE(Shown(panel->btnEquip)) << "owned, not selected";
    ASSERT_EQ(ShownCells().size(), 3u);
    for (MateEquipmentItem* cell : ShownCells()) {
        EXPECT_TRUE(Shown(cell->imgCollectComplete));
        EXPECT_FALSE(Shown(cell->mSlider));
    }
    GameMateCtrl* owned = panel->gameMateCtrl.Get();
    ASSERT_NE(owned, nullptr);
    EXPECT_FALSE(owned->isDataCorrect) << "an owned mate keeps the model's materials";

    // A collecting mate's model: "_Range" and the w of "_LightDir" written, xyz kept.
    Select(2);
    GameMateCtrl* model = panel->gameMateCtrl.Get();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->isDataCorrect);
    EXPECT_FLOAT_EQ(model->matCartoon->GetFloat("_Range"), model->lineRange);
    const glm::vec4 dir = model->matCartoon->GetVector("_LightDir");
    EXPECT_FLOAT_EQ(dir.w, model->offsetW);
    EXPECT_FLOAT_EQ(dir.y, -0.8f);
}

TEST_F(GameMatePanelTest, AModelWhoseMeshesDifferFromItsRowKeepsItsMaterials) {
    AddTemplate("Prefabs/GameMate/Rowan",
                R"({"name": "Rowan", "components": [{"type": "GameMateCtrl", "fields": {
                      "goEquipments": [{"ref": "Hat"}],
                      "matCartoon": "Prefabs/GameMate/Materials/MateCartoon",
                      "matStandard": "Prefabs/GameMate/Materials/MateStandard"}}],
                    "children": [{"name": "Hat", "components": [{"type": "MeshRenderer",
                      "fields": {"materials": ["Prefabs/Materials/target_ring"]}}]}]})");
    Record().SetCurMateSelect(1);
    ASSERT_NE(Open(), nullptr);
    GameMateCtrl* model = panel->gameMateCtrl.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->isDataCorrect);
    km::Renderer* hat = model->goEquipments[0].Get()->GetComponent<km::Renderer>();
    const km::MaterialRef builtIn = hat->GetSharedMaterial();
    ASSERT_NE(builtIn, model->matCartoon);
    km::Messenger::Broadcast<int32_t, bool>("SET_MATE_EQUIPMENT", 1, true);
    EXPECT_EQ(hat->GetSharedMaterial(), builtIn);
}

TEST_F(GameMatePanelTest, AnUnknownSelectedMateSelectsNothing) {
    Record().SetCurMateSelect(77);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(panel->curGameMate, nullptr);
    EXPECT_TRUE(ShownCells().empty());
    EXPECT_EQ(panel->gameMateCtrl.Get(), nullptr);
    EXPECT_FALSE(Shown(panel->goLocked.Get()));
    EXPECT_FALSE(Shown(panel->btnEquip));
    EXPECT_FALSE(Shown(panel->goEquiped.Get()));
}

TEST_F(GameMatePanelTest, TheOriginPopupShowsCollectedFragmentsAndHidesTheDescriptionOfAFullPiece) {
    Piece(2, 10, 5);  // full, 5 of them still to fly in
    Record().SetCurMateSelect(1);
    ASSERT_NE(Open(), nullptr);
    EquipmentOriginInfo* popup = km::SceneManager::FindFirst<EquipmentOriginInfo>(true);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->GetGameObject()->IsActiveSelf()) << "hidden until a cell is clicked";
    struct Case {
        int32_t piece;
        const char* cur;
        const char* all;
        float slider;
        bool description;
    };
    for (const Case c : {Case{1, "0", "/20", 0.0f, true}, Case{2, "15", "/15", 1.0f, false}}) {
        SCOPED_TRACE(c.piece);
        ClearTrace();
        // A click on the cell of the piece.
        Cell(static_cast<size_t>(c.piece - 1))
            ->GetGameObject()
            ->GetComponent<km::Button>()
            ->OnClick()
            .Invoke();
        EXPECT_TRUE(popup->GetGameObject()->IsActiveSelf());
        EXPECT_EQ(CountSound("UI_TURN_OUT"), 1);
        EXPECT_EQ(TextOf(popup->text_cur), c.cur);
        EXPECT_EQ(TextOf(popup->text_all), c.all);
        EXPECT_FLOAT_EQ(popup->mSlider.Get()->GetValue(), c.slider);
        EXPECT_EQ(popup->descriptionText.Get()->GetGameObject()->IsActiveSelf(), c.description);
        EXPECT_EQ(TextOf(popup->equipmentName), Tables().GetMateEquipmentByID(c.piece)->name);
        EXPECT_NE(popup->icon.Get()->GetSprite(), nullptr);
        popup->OnClickClose();
        EXPECT_FALSE(popup->GetGameObject()->IsActiveSelf());
        EXPECT_EQ(CountSound("UI_BUTTON"), 1);
        EXPECT_EQ(Lines("event SHOW_EQUIP_ORIGIN"),
                  std::vector<std::string>{"event SHOW_EQUIP_ORIGIN " + std::to_string(c.piece)})
            << "one broadcast, whatever the cell showed before";
        Select(2);
        Select(1);
        Seconds(1.0);
    }
}

}  // namespace

/*
 * Draws a random talent for talent points and then plays a running light over the skill cells that
 * stops on it. The press of the draw button decides and stores the result at once; the light and
 * the result panel only present what is already saved. RefreshUI picks the cost and the rate row
 * for the next draw, so it has to run before the first press and again after each draw, which
 * Start and OnPressResult do. Update moves the light through a fast phase and a slowing lap, then
 * opens the panel, and closing that panel makes the draw button usable again.
 */
#include "weapons/talent/TalentController.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "menu/UIBookMarkPanel.h"
#include "services/bridge/GMSExt.h"
#include "ui/tips/AlertTips.h"
#include "weapons/talent/TalentSkillController.h"

namespace {

void ButtonSound() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
}

void Show(const km::Handle<km::GameObject>& obj, bool shown) {
    if (km::GameObject* o = obj.Get()) o->SetActive(shown);
}

void Interactable(const km::Handle<km::Button>& button, bool on) {
    if (km::Button* b = button.Get()) b->interactable = on;
}

// Accepts the text only if all of it is one number: "12" passes, while "12 ", " 12", "+12" and an
// empty text fail. A number too large for int32_t fails too, and `out` then keeps its value.
bool ParseInt(std::string_view text, int32_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && p == end;
}

// Null until the tables are loaded, so callers test the result before using it.
corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

}  // namespace

void TalentController::Awake() {
    const km::Handle<TalentController> me = GetHandleAs<TalentController>();
    if (km::Button* b = drawBtn.Get()) {
        b->OnClick().Add([me] {
            if (TalentController* c = me.Get()) c->OnPressBtn();
        });
        // Records the height the button was built at. This has to happen before the first
        // RefreshUI, which places the button relative to it.
        if (auto* rect = b->GetGameObject()->GetComponent<km::RectTransform>())
            mBtnBaseY = rect->GetAnchoredPosition().y;
    }
    if (km::Button* b = okBtn.Get())
        b->OnClick().Add([me] {
            if (TalentController* c = me.Get()) c->OnPressResult();
        });
    Show(resultPanel, false);
}

// Cells and Talent rows are paired by position, and the shorter of the two lists ends the loop.
// Each cell receives a pointer into the table, not a copy of the row.
void TalentController::Start() {
    RefreshUI();
    corvane::TableData* tables = Tables();
    if (!tables) return;
    for (size_t i = 0; i < tables->Talent.size() && i < skills.size(); ++i)
        if (TalentSkillController* cell = skills[i].Get()) cell->InitData(&tables->Talent[i]);
}

// Passing null clears the link. The panel is remembered because leaving for the dungeon destroys
// it together with this screen.
void TalentController::SetBookMarkPanel(UIBookMarkPanel* bookMark) {
    uiBookMarkPanel = bookMark ? bookMark->GetHandleAs<UIBookMarkPanel>() : km::Handle<UIBookMarkPanel>();
}

// Reads everything from the player again, so it can be called at any time. It is not called right
// after a draw: the old numbers stay up during the animation and change when the result panel is
// closed.
void TalentController::RefreshUI() {
    const corvane::Player& player = corvane::Player::instance();
    const int32_t draws = player.GetDrawTalentCount();
    if (km::Text* t = drawCount.Get()) t->SetText(draws == 0 ? std::string() : km::Format(kOverall, draws));
    const int32_t points = player.GetTalentPoint();
    if (km::Text* t = havePonit.Get()) t->SetText(std::to_string(points));
    if (km::Text* t = goldNum.Get()) t->SetText(Global::CurrencyScaleConversion(player.dollars()));
    if (km::Text* t = tiliNum.Get()) t->SetText(std::to_string(player.hp()));
    // Has to come before the cost is shown or compared, because it is what updates mCostPoint for
    // the next draw.
    GetCostPoint();
    if (km::Text* t = costPoint.Get()) t->SetText(std::to_string(mCostPoint));
    // Having exactly the cost is enough: with a cost of 5, 5 points show the normal look and 4
    // show the short one. OnPressBtn uses the same comparison, so the look matches what a press
    // will do.
    const bool short_ = points < mCostPoint;
    if (short_)
        if (km::Text* t = noCash.Get()) t->SetText(std::to_string(mCostPoint));
    Show(noCashTips, short_);
    Show(btnArrow, short_);
    if (km::Text* t = moreCash.Get()) t->GetGameObject()->SetActive(short_);
    Show(cashIcon, !short_);
    if (km::Text* t = costPoint.Get()) t->GetGameObject()->SetActive(!short_);
    // The short-of-points look lifts the button by btnOffsetY from where it was built, once.
    if (km::Button* b = drawBtn.Get())
        if (auto* rect = b->GetGameObject()->GetComponent<km::RectTransform>()) {
            // The height is computed from the stored base and not from the current position, so
            // repeated refreshes do not add up. The x position is kept.
            const glm::vec2 pos = rect->GetAnchoredPosition();
            rect->SetAnchoredPosition({pos.x, mBtnBaseY + (short_ ? btnOffsetY : 0.0f)});
        }
}

// Works for the coming draw, hence the draw count plus one. The first matching row in table order
// wins, and a drawMaxCount of 0 sets no upper limit. When no row matches, or the tables are not
// loaded, the earlier cost and row id stay in force.
void TalentController::GetCostPoint() {
    corvane::TableData* tables = Tables();
    if (!tables) return;
    const int32_t n = corvane::Player::instance().GetDrawTalentCount() + 1;
    for (const corvane::TalentNumDefine& row : tables->TalentNum)
        if (row.drawMinCount >= n && (n < row.drawMaxCount || row.drawMaxCount == 0)) {
            mCostPoint = row.costPoint;
            mCurDrawID = row.ID;
            return;
        }
}

// Keeps the weights of talents that can still rise and sums just those, so the chances of the rest
// grow in proportion. With entries "1:30", "2:50" and "3:20" and talent 2 at its maximum, the
// result is 1 with 30 and 3 with 20, and `total` is 50.
TalentController::TalentRates TalentController::BuildRates(int32_t drawId, const std::vector<int32_t>& open,
                                                           int32_t& total) {
    TalentRates rates;
    total = 0;
    corvane::TableData* tables = Tables();
    const corvane::TalentNumDefine* row = tables ? tables->GetTalentNumByID(drawId) : nullptr;
    if (!row) return rates;
    for (const std::string& text : row->skillRates) {
        const size_t colon = text.find(':');
        int32_t id = 0;
        int32_t weight = 0;
        // An entry needs exactly one colon, two whole numbers and a weight of at least 0. A
        // negative weight would make the running sum in PickTalent fall and break the selection. A
        // bad entry is logged and skipped, and the others still count.
        if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos ||
            !ParseInt(std::string_view(text).substr(0, colon), id) ||
            !ParseInt(std::string_view(text).substr(colon + 1), weight) || weight < 0) {
            km::Log::Warning(km::Format("TalentNum {0}: skillRates entry \"{1}\" is not id:weight, skipped",
                                        drawId, text));
            continue;
        }
        if (std::find(open.begin(), open.end(), id) == open.end()) continue;
        rates.emplace_back(id, weight);
        total += weight;
    }
    return rates;
}

// Walks the running sum and takes the first talent whose sum exceeds r. With weights 30 and 20, r
// from 0 to 29 gives the first and 30 to 49 the second. The strict comparison means a weight of 0
// is never picked, and an r at or above the total gives 0, which stands for no talent.
int32_t TalentController::PickTalent(const TalentRates& talentRates, int32_t r) {
    int32_t sum = 0;
    for (const auto& [id, weight] : talentRates) {
        sum += weight;
        if (sum > r) return id;
    }
    return 0;
}

// `maxRate` must be the total BuildRates returned with the same list, or the chances no longer
// follow the weights. A picked talent is stored on the player here, so the caller must charge for
// any result other than 0.
int32_t TalentController::GetRandomTalent(const TalentRates& talentRates, int32_t maxRate) {
    if (maxRate <= 0) return 0;
    const int32_t id = PickTalent(talentRates, km::Random::Global().Range(0, maxRate));
    if (id != 0) corvane::Player::instance().AddTalentSkills(id);
    return id;
}

// The button is disabled first and stays so through the animation, which keeps a second draw from
// starting meanwhile. The exits that draw nothing and keep the screen open enable it again.
void TalentController::OnPressBtn() {
    ButtonSound();
    Interactable(drawBtn, false);
    corvane::Player& player = corvane::Player::instance();
    std::vector<int32_t> open;
    if (corvane::TableData* tables = Tables())
        for (const corvane::TalentDefine& row : tables->Talent)
            if (player.GetTalentSkills(row.ID) < row.maxLevel) open.push_back(row.ID);
    if (open.empty()) {
        AlertTips::ShowTips(kAllMax, glm::vec3(0.0f));
        Interactable(drawBtn, true);
        return;
    }
    km::Log::Info(km::Format("OnPressBtn mCurDrawID={0}", mCurDrawID));
    int32_t total = 0;
    const TalentRates rates = BuildRates(mCurDrawID, open, total);
    const int32_t points = player.GetTalentPoint();
    // Too few points lead to the dungeon screen instead of a draw. The new canvas is created
    // before this screen and its bar are destroyed, and nothing is charged.
    if (points < mCostPoint) {
        UnPackTemplates::Instantiate(std::string(ResourcePaths::DungonCanvas));
        if (UIBookMarkPanel* bar = uiBookMarkPanel.Get()) km::GameObject::Destroy(bar->GetGameObject());
        km::GameObject::Destroy(GetGameObject());
        GMSExt::OnEnterDungeon(kDungeonDoor, player.GetDungonRound());
        return;
    }
    // The talent is drawn before anything is charged: weights that name no open talent cost
    // nothing and leave the button usable.
    int32_t drawn = 0;
    {
        // The talent, the draw count and the points change within one WriteScope, which closes
        // before the animation starts. The points cannot fall below 0, since the check above has
        // passed: 12 points at a cost of 5 leave 7.
        corvane::Player::WriteScope batch(player);
        drawn = GetRandomTalent(rates, total);
        if (drawn != 0) {
            player.AddDrawTalentCount();
            player.SetTalentPoint(points - mCostPoint);
        }
    }
    if (drawn == 0) {
        km::Log::Warning(
            km::Format("TalentNum {0} names no talent below its maximum; nothing drawn", mCurDrawID));
        Interactable(drawBtn, true);
        return;
    }
    // Both clocks start together: mPerUpdateTime times the single steps, and mLastUpdateTime the
    // whole fast phase.
    const double now = km::Time::RealTime();
    mPerUpdateTime = now;
    mLastUpdateTime = now;
    mIsUpdate = true;
    // Talent id N is expected in cell N - 1, so the ids in the Talent table must run from 1 in the
    // order of `skills`. The light starts on the drawn cell itself.
    mCurSelectIndex = drawn - 1;
    mUpdateIndex = drawn - 1;
    GMSExt::OnTalentDrawCount(player.GetDrawTalentCount() + 1, drawn);
}

// Any index outside `skills`, negative ones included, gives null, as does a cell that is gone.
TalentSkillController* TalentController::Cell(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= skills.size()) return nullptr;
    return skills[static_cast<size_t>(index)].Get();
}

// Lights the cell at mUpdateIndex, turns the others off and then moves the index on, so the index
// always names the next cell to light. With eight cells, 7 is followed by 0. The empty check also
// guards the modulo against a zero size.
void TalentController::SelectOneCell() {
    if (skills.empty()) return;
    for (size_t i = 0; i < skills.size(); ++i)
        if (TalentSkillController* cell = skills[i].Get()) {
            const bool on = static_cast<int32_t>(i) == mUpdateIndex;
            cell->ShowSelectEffect(on);
            if (on) ButtonSound();
        }
    mUpdateIndex = (mUpdateIndex + 1) % static_cast<int32_t>(skills.size());
}

void TalentController::Update() {
    const double now = km::Time::RealTime();
    if (mIsUpdate) {
        // The step time restarts from now, so a long frame costs one step and is not made up for
        // by several at once.
        if (now - mPerUpdateTime > kStepTime) {
            mPerUpdateTime = now;
            SelectOneCell();
        }
        const TalentSkillController* drawn = Cell(mCurSelectIndex);
        // Once mDuring has passed, the fast phase still runs on until the light stands on the
        // drawn cell. The slow lap has as many steps as there are cells, so it must start there to
        // end there.
        if (now - mLastUpdateTime > mDuring && drawn && drawn->IsSelect()) {
            mIsUpdate = false;
            mSlowMoveToTarget = true;
            mSlowMoveCount = static_cast<int32_t>(skills.size());
            mPerUpdateTime = now;
            mLastUpdateTime = now;
        }
    }
    if (mSlowMoveToTarget) {
        const int32_t cells = static_cast<int32_t>(skills.size());
        // Each wait is one step time longer than the last. With four cells the light moves after
        // 1, 2, 3 and 4 step times, which brings it back to the drawn cell, and the panel opens
        // after 5 more.
        if (now - mPerUpdateTime > (cells - mSlowMoveCount) * kStepTime + kStepTime) {
            --mSlowMoveCount;
            if (mSlowMoveCount >= 0) {
                mPerUpdateTime = now;
                SelectOneCell();
            } else {
                mSlowMoveToTarget = false;
                ShowTalentResult();
                if (TalentSkillController* cell = Cell(mCurSelectIndex)) cell->ShowSelectEffect(false);
                mUpdateIndex = 0;
            }
        }
    }
}

// Opens the panel even when the cell is missing, because after a draw its ok button is the way to
// enable the draw button again.
void TalentController::ShowTalentResult() {
    Show(resultPanel, true);
    TalentSkillController* cell = Cell(mCurSelectIndex);
    if (!cell) return;
    // The level is read before RefreshLevelInfo, while the cell still holds the one from before
    // the draw: a cell at 2 shows 2 and 3. The tip text is copied after the refresh, so that it
    // belongs to the new level.
    if (km::Text* t = preLevelNum.Get()) t->SetText(std::to_string(cell->level));
    if (km::Text* t = curLevelNum.Get()) t->SetText(std::to_string(cell->level + 1));
    cell->RefreshLevelInfo();
    if (km::Text* t = skillTips.Get())
        if (km::Text* tip = cell->tips.Get()) t->SetText(tip->GetText());
    if (km::Image* image = icon.Get())
        if (km::Image* from = cell->icon.Get()) {
            image->SetSprite(from->GetSprite());
            image->SetNativeSize();
        }
}

// Ends the draw: the refresh picks the cost and rate row for the next one, using the draw count
// just raised.
void TalentController::OnPressResult() {
    ButtonSound();
    Show(resultPanel, false);
    Interactable(drawBtn, true);
    RefreshUI();
}

// mDuring is registered beside the template's references, so the length of the fast phase can be
// set from there. The animation state is not registered.
KM_COMPONENT(
    TalentController, "TalentController", km::Field("cashIcon", &TalentController::cashIcon),
    km::Field("btnArrow", &TalentController::btnArrow), km::Field("moreCash", &TalentController::moreCash),
    km::Field("noCashTips", &TalentController::noCashTips), km::Field("noCash", &TalentController::noCash),
    km::Field("drawBtn", &TalentController::drawBtn), km::Field("havePonit", &TalentController::havePonit),
    km::Field("costPoint", &TalentController::costPoint), km::Field("tiliNum", &TalentController::tiliNum),
    km::Field("goldNum", &TalentController::goldNum), km::Field("drawCount", &TalentController::drawCount),
    km::Field("skills", &TalentController::skills), km::Field("mDuring", &TalentController::mDuring),
    km::Field("resultPanel", &TalentController::resultPanel), km::Field("okBtn", &TalentController::okBtn),
    km::Field("preLevelNum", &TalentController::preLevelNum),
    km::Field("curLevelNum", &TalentController::curLevelNum),
    km::Field("skillTips", &TalentController::skillTips), km::Field("icon", &TalentController::icon),
    km::Op("OnPressBtn", &TalentController::OnPressBtn),
    km::Op("OnPressResult", &TalentController::OnPressResult));

#pragma once
// TalentController: the talent screen ("Prefabs/UI/TalentCanvas"), the content of the menu tab
// bar's talent tab. The tab keeps itself here (SetBookMarkPanel) so that the dungeon route can
// destroy it; the screen closes by being replaced (another tab, or the dungeon route).
//
// The cost of the coming draw n = draw count + 1 is the first TalentNum row, in table order,
// with drawMinCount >= n and (n < drawMaxCount or drawMaxCount 0); with none the previous cost
// and row stay (0 on a new screen). The row's skillRates are "id:weight" texts.
//
// The draw button (OnPressBtn): with every talent at its maximum, the tip "You All talent is Max
// level!" and nothing is charged. Short of points, the dungeon map "Prefabs/UI/DungonCanvas"
// replaces the screen and its tab bar (EVT_ENTER_DUNGEON, "DungeonDoor", the dungeon round).
// Otherwise the weights of the talents below their maximum are built and one is drawn: only
// then are the points and the draw count charged and the talent raised (all before the
// highlight run, so leaving mid-run loses nothing) and EVT_TALENT_DRAWCOUNT reported; when no
// weight names such a talent, nothing is charged, one log line is written and the button is on
// again. The pick takes the first entry whose running sum exceeds r, r uniform in [0, total),
// so each weight wins exactly its share and a weight of 0 never wins.
//
// The highlight run, in real time: at least 2 s of 0.1 s steps (the fast phase ends on the drawn
// cell), then one round of the cells in steps of 0.1, 0.2, ... s back to the drawn cell, and the
// result panel (L + 1) x 0.1 s after the last step (L cells). Its OK refreshes the texts and
// turns the button on again. Main thread only.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TalentSkillController;
class UIBookMarkPanel;

class TalentController : public km::Component {
public:
    // Talent id to weight, in the order of the row's texts.
    using TalentRates = std::vector<std::pair<int32_t, int32_t>>;

    static constexpr float btnOffsetY = 20.0f;
    static constexpr float kStepTime = 0.1f;
    static constexpr const char* kAllMax = "You All talent is Max level!";
    static constexpr const char* kOverall = "Overall Level:{0}";
    static constexpr const char* kDungeonDoor = "DungeonDoor";

    km::Handle<km::GameObject> cashIcon;
    km::Handle<km::GameObject> btnArrow;
    km::Handle<km::Text> moreCash;
    km::Handle<km::GameObject> noCashTips;
    km::Handle<km::Text> noCash;
    km::Handle<km::Button> drawBtn;
    km::Handle<km::Text> havePonit;
    km::Handle<km::Text> costPoint;
    km::Handle<km::Text> tiliNum;
    km::Handle<km::Text> goldNum;
    km::Handle<km::Text> drawCount;
    std::vector<km::Handle<TalentSkillController>> skills;
    int32_t mCurDrawID = 0;
    int32_t mCostPoint = 0;
    float mDuring = 2.0f;
    bool mIsUpdate = false;
    double mLastUpdateTime = 0.0;
    double mPerUpdateTime = 0.0;
    int32_t mCurSelectIndex = 0;
    int32_t mUpdateIndex = 0;
    km::Handle<km::GameObject> resultPanel;
    km::Handle<km::Button> okBtn;
    km::Handle<km::Text> preLevelNum;
    km::Handle<km::Text> curLevelNum;
    km::Handle<km::Text> skillTips;
    km::Handle<km::Image> icon;
    km::Handle<UIBookMarkPanel> uiBookMarkPanel;
    bool mSlowMoveToTarget = false;
    int32_t mSlowMoveCount = 0;

    void SetBookMarkPanel(UIBookMarkPanel* bookMark);
    void RefreshUI();
    void GetCostPoint();
    void OnPressBtn();
    // Draws r in [0, total) and raises the talent PickTalent names; 0 (nothing raised) without
    // entries.
    int32_t GetRandomTalent(const TalentRates& talentRates, int32_t maxRate);
    // The first entry whose running sum of weights exceeds r; 0 when none does.
    static int32_t PickTalent(const TalentRates& talentRates, int32_t r);
    // The weights of row `drawId` for the talents in `open`, and their total.
    static TalentRates BuildRates(int32_t drawId, const std::vector<int32_t>& open, int32_t& total);
    void SelectOneCell();
    void ShowTalentResult();
    void OnPressResult();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    TalentSkillController* Cell(int32_t index) const;
    float mBtnBaseY = 0.0f;
};

#pragma once
// ScoreInfo: the HUD's score and medal bar of one target-practice match, on the first child of
// the shoot view's `TargetScoreStar`. A bar in three equal bands (copper, silver, gold: 0 to 1;
// a score above gold gives a value above 1, shown full), the three thresholds as labels, three
// medals whose first child lights when their score is reached (latched for the match) and
// "GET_CROWN" once the crown score (the fourth threshold, else the third) is reached, never on a
// fruit level.
//
// Thresholds: the challenge's Condition list. A list shorter than three logs one line at Init
// and its missing thresholds are unreachable; a band whose thresholds are equal (or descending)
// counts as reached. The bar value is therefore always a finite number.
//
// Every bar move is ten 0.05-s steps from the bar's value to the new one (an eleventh may come
// from rounding); a move that starts while another runs cuts it: the bar jumps to the end value
// of the cut move and goes on from there.
//
// With the A/B switch ContrastTest::ArcheryNewCrown on, Init stops after the thresholds and the
// score text and the crown-access widget are never touched. Off, every score update writes
// "<score>/<gold>" and, on crown levels, tells the widget about the shot.
//
// The listener of "UPDATE_PLAYER_SCORE" (marked permanent) is added when the bar first becomes
// active and removed with it. Main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "data/TableDefines.h"
#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shooting/record/WeaponType.h"

class CrownAccessInfo;
class PlayerInfo;

class ScoreInfo : public km::Component {
public:
    // A threshold the Condition list does not give.
    static constexpr int32_t kUnreachable = std::numeric_limits<int32_t>::max();
    static constexpr float kOneThird = 0.33333334f;
    static constexpr float kTwoThirds = 0.6666667f;
    static constexpr float kStepSeconds = 0.05f;
    static constexpr int kSteps = 10;

    // ---- template ----
    km::Handle<km::GameObject> copper;
    km::Handle<km::GameObject> silver;
    km::Handle<km::GameObject> gold;
    km::Handle<km::Slider> mSlider;
    km::Handle<CrownAccessInfo> crownAccessInfo;
    std::vector<km::Handle<km::Text>> scores;
    km::Handle<km::Text> score;

    // ---- match ----
    int32_t mTopScore = 0;
    int32_t mCopperScore = 0;
    int32_t mSilverScore = 0;
    int32_t mGoldScore = 0;
    int32_t mCrowncore = 0;
    WeaponType type = WeaponType::Riflt;
    bool hasCrown = false;
    bool isGetCopper = false;
    bool isGetSilver = false;
    bool isGetGold = false;
    bool isGetCrown = false;
    // The end value of the last bar move started.
    float currentScore = 0.0f;
    km::RoutineHandle changeValueCor;

    void Init(const corvane::ChallengeDataDefine& challengeCfg, int32_t lv, bool hasCrown);
    // The listener of "UPDATE_PLAYER_SCORE".
    void ShowCurrentScore(const std::shared_ptr<PlayerInfo>& curPlayer, bool isBelleDie);
    void OnVauleChange(float gold, float silver, float copper, float value);
    void CheckCrown(const std::shared_ptr<PlayerInfo>& curPlayer, bool isBelleDie);
    void checkShowMedalAnim(int32_t cur);
    // The bar value of a score (see the header).
    static float BarValue(float gold, float silver, float copper, float value);

    void Awake() override;
    void OnDestroy() override { listener_.Cancel(); }

private:
    // The two bar moves; they reach the slider through its handle, never through the bar.
    static km::Routine SetVaule(float start, float end, km::Handle<km::Slider> slider);
    static km::Routine SetVauleReduce(float start, float end, km::Handle<km::Slider> slider);
    void SetBar(float v);
    float Bar() const;
    km::Subscription listener_;
};

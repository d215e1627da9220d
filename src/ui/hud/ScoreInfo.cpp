/*
 * Turns each score update into a bar move, a score text, medal lights and a crown broadcast. Awake
 * subscribes the bar, and each message then runs through ShowCurrentScore, which starts the bar
 * move, updates the crown display and checks the latches in turn. Init has to come before the
 * first update: until then the thresholds are 0, so even a score of 0 would fill the bar and latch
 * all three medals. The bar move is a routine that outlives the call, with currentScore holding
 * its end value so that the next update can cut it short cleanly.
 */
#include "ui/hud/ScoreInfo.h"

#include <string>

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/events/Messenger.h"
#include "modes/CollectFruit.h"
#include "services/ads/ContrastTest.h"
#include "shooting/player/PlayerInfo.h"
#include "ui/UIManager.h"
#include "ui/hud/CrownAccessInfo.h"

namespace {

constexpr const char* kUpdateScore = "UPDATE_PLAYER_SCORE";
constexpr const char* kGetCrown = "GET_CROWN";

// The lit look is the medal's first child; a missing or childless medal is skipped, although its
// latch is set all the same.
void LightMedal(const km::Handle<km::GameObject>& medal) {
    km::GameObject* m = medal.Get();
    if (m && m->GetTransform().GetChildCount() > 0)
        m->GetTransform().GetChild(0)->GetGameObject()->SetActive(true);
}

}  // namespace

void ScoreInfo::Awake() {
    km::Messenger::MarkAsPermanent(kUpdateScore);
    // The listener holds a handle instead of `this`, so a message that arrives once the bar is
    // gone does nothing.
    const km::Handle<ScoreInfo> self = GetHandleAs<ScoreInfo>();
    listener_ = km::Subscription(km::Messenger::AddListener<std::shared_ptr<PlayerInfo>, bool>(
        kUpdateScore, [self](const std::shared_ptr<PlayerInfo>& p, bool belle) {
            if (ScoreInfo* s = self.Get()) s->ShowCurrentScore(p, belle);
        }));
}

void ScoreInfo::Init(const corvane::ChallengeDataDefine& challengeCfg, int32_t lv, bool crown) {
    const auto& c = challengeCfg.Condition;
    if (c.size() < 3)
        km::Log::Errorf(
            "ScoreInfo: level {} has {} score thresholds, not three; the missing ones are unreachable", lv,
            c.size());
    // A list of {100, 200} gives copper 100, silver 200 and a gold of the largest int32, which
    // keeps the comparisons below valid without a special case.
    const auto at = [&c](size_t i) { return i < c.size() ? c[i] : kUnreachable; };
    for (size_t i = 0; i < 3 && i < scores.size(); ++i)
        if (km::Text* t = scores[i].Get(); t && i < c.size()) t->SetText(std::to_string(c[i]));
    mTopScore = at(2);
    mCopperScore = at(0);
    mSilverScore = at(1);
    mGoldScore = at(2);
    // With only three thresholds the crown falls due in the same update as the gold medal.
    mCrowncore = c.size() > 3 ? c[3] : mGoldScore;
    if (ContrastTest::ArcheryNewCrown()) return;
    if (km::Text* t = score.Get()) t->SetText(fmt::format("{0}/{1}", 0, mGoldScore));
    hasCrown = crown;
    // The weapon type the widget returns here is handed back to it with every shot in CheckCrown.
    if (hasCrown)
        if (CrownAccessInfo* w = crownAccessInfo.Get()) type = w->Init(lv);
}

void ScoreInfo::ShowCurrentScore(const std::shared_ptr<PlayerInfo>& curPlayer, bool isBelleDie) {
    if (!curPlayer) return;
    OnVauleChange(static_cast<float>(mGoldScore), static_cast<float>(mSilverScore),
                  static_cast<float>(mCopperScore), static_cast<float>(curPlayer->curScore));
    CheckCrown(curPlayer, isBelleDie);
    checkShowMedalAnim(curPlayer->curScore);
}

// With thresholds 100, 200 and 400, a score of 50 gives about 0.167, 150 gives 0.5, 300 gives
// about 0.833 and 500 gives about 1.167. The order of the tests keeps each divisor above zero: a
// non-negative v below copper means copper > 0, and a v from copper up but below silver means
// silver > copper.
float ScoreInfo::BarValue(float gold, float silver, float copper, float value) {
    const float v = value > 0.0f ? value : 0.0f;
    if (v < copper) return v / copper * kOneThird;
    if (v < silver) return kOneThird + (v - copper) / (silver - copper) * kOneThird;
    // An empty (or inverted) gold band counts as reached.
    if (gold <= silver) return 1.0f;
    return kTwoThirds + (v - silver) / (gold - silver) * kOneThird;
}

void ScoreInfo::OnVauleChange(float goldScore, float silverScore, float copperScore, float value) {
    // The snap must use currentScore before it is overwritten below, as it still holds the end of
    // the move being cut.
    if (!changeValueCor.IsNull()) {
        km::Routines::Stop(changeValueCor);
        SetBar(currentScore);
    }
    const float d = BarValue(goldScore, silverScore, copperScore, value);
    currentScore = d;
    const float b = Bar();
    if (d > b)
        changeValueCor = km::Routines::Start(GetGameObject(), SetVaule(b, d, mSlider), "SetVaule");
    else if (d < b)
        changeValueCor =
            km::Routines::Start(GetGameObject(), SetVauleReduce(b, d, mSlider), "SetVauleReduce");
}

// From 0 to 0.5 the step is 0.05, so the move lasts about half a second. The arguments are taken
// by value because the routine goes on after its caller has returned.
km::Routine ScoreInfo::SetVaule(float start, float end, km::Handle<km::Slider> slider) {
    const float step = (end - start) / kSteps;
    while (start < end) {
        co_await km::WaitSeconds{kStepSeconds};
        // A step too small to move the value ends the move on its end value.
        start = start + step > start ? start + step : end;
        if (km::Slider* s = slider.Get()) s->SetValue(start);
    }
}

km::Routine ScoreInfo::SetVauleReduce(float start, float end, km::Handle<km::Slider> slider) {
    const float step = (start - end) / kSteps;
    while (start > end) {
        co_await km::WaitSeconds{kStepSeconds};
        start = start - step < start ? start - step : end;
        if (km::Slider* s = slider.Get()) s->SetValue(start);
    }
}

void ScoreInfo::SetBar(float v) {
    if (km::Slider* s = mSlider.Get()) s->SetValue(v);
}

float ScoreInfo::Bar() const {
    const km::Slider* s = mSlider.Get();
    return s ? s->GetValue() : 0.0f;
}

void ScoreInfo::CheckCrown(const std::shared_ptr<PlayerInfo>& curPlayer, bool isBelleDie) {
    if (ContrastTest::ArcheryNewCrown() || !curPlayer) return;
    if (km::Text* t = score.Get()) t->SetText(fmt::format("{0}/{1}", curPlayer->curScore, mGoldScore));
    if (hasCrown && !UIManager::isNewCrownSettle)
        if (CrownAccessInfo* w = crownAccessInfo.Get()) w->OnShootFinished(curPlayer, type, isBelleDie);
}

// The tests are independent, so one big jump lights several medals: with 100, 200 and 400, a first
// score of 250 lights copper and silver in the same call. A lower score later puts nothing out.
void ScoreInfo::checkShowMedalAnim(int32_t cur) {
    if (cur >= mCopperScore && !isGetCopper) {
        isGetCopper = true;
        LightMedal(copper);
    }
    if (cur >= mSilverScore && !isGetSilver) {
        isGetSilver = true;
        LightMedal(silver);
    }
    if (cur >= mGoldScore && !isGetGold) {
        isGetGold = true;
        LightMedal(gold);
    }
    if (cur >= mCrowncore && !isGetCrown && !CollectFruit::IsCollectFruitChallenge()) {
        // Latched before the broadcast, so a listener that causes another score update cannot set
        // off a second one.
        isGetCrown = true;
        km::Messenger::Broadcast(kGetCrown);
    }
}

KM_COMPONENT(ScoreInfo, "ScoreInfo", km::Field("copper", &ScoreInfo::copper),
             km::Field("silver", &ScoreInfo::silver), km::Field("gold", &ScoreInfo::gold),
             km::Field("mSlider", &ScoreInfo::mSlider),
             km::Field("crownAccessInfo", &ScoreInfo::crownAccessInfo),
             km::Field("scores", &ScoreInfo::scores), km::Field("score", &ScoreInfo::score));

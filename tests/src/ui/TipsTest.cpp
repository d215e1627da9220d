// The toasts and tips: a call during a running toast changes its text without restarting the
// clip, the alert tip destroys itself after a second, and the level-entry guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/res/AnimAssets.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiDump.h"
#include "frame/res/UnPackTemplates.h"
#include "src/ui/UiStateFixture.h"
#include "ui/PrventMultipleCall.h"
#include "ui/UIManager.h"
#include "ui/tips/AlertTips.h"
#include "ui/tips/PurchaseTip.h"
#include "ui/tips/UITips.h"

namespace uitest {
namespace {

using km::GameObject;

// Reads the frame number of a trace line: skips one leading character and takes the text up to the
// first space, so "x120 ui open" gives 120. A line without a number there makes stoi throw.
int FrameOf(const std::string& line) {
    return std::stoi(line.substr(1, line.find(' ') - 1));
}

class TipsTest : public UiStateTest {
protected:
    // Gives null if the template cannot be instantiated or has no PurchaseTip, so callers assert
    // on the result before using it.
    PurchaseTip* OpenToast() {
        GameObject* obj = UnPackTemplates::Instantiate("UnPack/TipPurchase");
        return obj ? obj->GetComponent<PurchaseTip>() : nullptr;
    }
    static std::string Text(const PurchaseTip& tip) { return tip.tips.Get()->GetText(); }
    // The clip's play position in seconds. It tells a running clip from a restarted one, since a
    // restart would put it back to zero.
    static double ClipTime(const PurchaseTip& tip, const std::string& clip) {
        return tip.ani.Get()->GetState(clip)->Time();
    }
};

TEST_F(TipsTest, ASecondCallChangesTheRunningToastsText) {
    PurchaseTip* tip = OpenToast();
    ASSERT_NE(tip, nullptr);
    tip->OnCoinInsufficient(CurrencyType::Dollar);
    EXPECT_EQ(Text(*tip), "NO ENOUGH COINS");
    Step(6);  // 0.1 s
    tip->OnCoinInsufficient(CurrencyType::Diamond);
    EXPECT_EQ(Text(*tip), "NO ENOUGH DIAMONDS");
    // Six frames of 1/60 s have passed. A restart by the second call would give 0 here instead of
    // 0.1.
    EXPECT_NEAR(ClipTime(*tip, "NoEnoughStarAni"), 0.1, 1e-6) << "the clip was not restarted";

    struct Case {
        int type;
        const char* text;
    };
    // Plain numbers are cast so that values outside the known currencies can be passed too: 7 and
    // -1 must give an empty text, not the previous one.
    for (Case c : {Case{0, "NO ENOUGH COINS"}, Case{1, "NO ENOUGH COINS"}, Case{2, "NO ENOUGH DIAMONDS"},
                   Case{3, "PLEASE TRY AGAIN LATER"}, Case{7, ""}, Case{-1, ""}}) {
        tip->OnCoinInsufficient(static_cast<CurrencyType>(c.type));
        EXPECT_EQ(Text(*tip), c.text) << c.type;
    }
    // No frame was stepped during the loop, so the position is still about 0.1 s unless one of the
    // calls restarted the clip.
    EXPECT_GT(ClipTime(*tip, "NoEnoughStarAni"), 0.09);

    // 120 frames are two seconds, long enough for the clip to finish; only then may a call start
    // it again.
    Step(120);  // the toast has ended
    EXPECT_FALSE(tip->ani.Get()->IsPlaying());
    tip->OnCoinInsufficient(CurrencyType::Coin);
    Step(1);
    EXPECT_NEAR(ClipTime(*tip, "NoEnoughStarAni"), 1.0 / 60, 1e-6) << "a new toast starts its clip again";
}

TEST_F(TipsTest, DrawingDuringANoAdToastOnlyChangesTheText) {
    PurchaseTip* tip = OpenToast();
    ASSERT_NE(tip, nullptr);
    tip->TipsOfNoAd();
    EXPECT_EQ(Text(*tip), "PLEASE TRY AGAIN LATER");
    Step(6);
    tip->TipsOfDrawing();
    EXPECT_EQ(Text(*tip), "IN THE DRAWINGS");
    EXPECT_NEAR(ClipTime(*tip, "TipsOfNoAdAni"), 0.1, 1e-6);
    tip->OnCoinInsufficient(CurrencyType::Diamond);
    // The money toast must not start its own clip while the no-ad clip is still running.
    EXPECT_FALSE(tip->ani.Get()->IsPlaying("NoEnoughStarAni")) << "one clip of the toast at a time";
}

// The object is built by hand and the clip player handle is never set. The call must then leave
// even the text alone, rather than show a message that no clip would hide again.
TEST_F(TipsTest, WithoutAClipPlayerTheMoneyToastDoesNothing) {
    GameObject* obj = GameObject::Create("Toast");
    auto* text = obj->AddComponent<km::Text>();
    text->SetText("kept");
    auto* tip = obj->AddComponent<PurchaseTip>();
    tip->tips = text->GetHandleAs<km::Text>();
    tip->OnCoinInsufficient(CurrencyType::Diamond);
    EXPECT_EQ(text->GetText(), "kept");
}

TEST_F(TipsTest, AnAlertTipShowsItsTextAndGoesOneSecondLater) {
    AlertTips* tip = AlertTips::ShowTips("Complete stage 500 to unlock", glm::vec3(0.0f));
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->mAnimation.Get()->IsPlaying("TipsAnimation"));
    EXPECT_FLOAT_EQ(tip->mAnimation.Get()->GetState("TipsAnimation")->Speed(), 0.3f);
    tip->Show("Get a new gun to unlock");  // while the clip plays: the text only
    // Searches a dump of the whole UI, so it checks the text as displayed and not just a field of
    // the tip.
    EXPECT_NE(km::UiDump::Dump().find("text(\"Get a new gun to unlock\")"), std::string::npos);
    tip->Show("Complete stage 500 to unlock");
    EXPECT_NE(km::UiDump::Dump().find("text(\"Complete stage 500 to unlock\")"), std::string::npos)
        << km::UiDump::Dump();

    // 90 frames go past the expected end at 60, so the closing line is in the trace. The tip is
    // destroyed by then and its pointer must not be used below.
    Step(90);
    const auto ui = TraceLines("ui");
    ASSERT_EQ(ui.size(), 2u);
    // Cuts the leading frame number, which depends on when the tip opened; only the difference
    // between the two frames is checked.
    EXPECT_EQ(ui[0].substr(ui[0].find(' ') + 1), "ui open AlertTips(Clone)");
    EXPECT_EQ(ui[1].substr(ui[1].find(' ') + 1), "ui close AlertTips(Clone)");
    EXPECT_EQ(FrameOf(ui[1]) - FrameOf(ui[0]), 60) << "one second at 60 frames a second";
}

TEST_F(TipsTest, TheSmallToastKeepsItsTextWhileItsClipPlays) {
    EXPECT_EQ(UIManager::uiTips.Get(), nullptr) << "nothing assigns it";
    auto clip =
        std::dynamic_pointer_cast<const km::ClipAsset>(km::Resources::Load("UnPack/Anim/TipsAnimation"));
    ASSERT_NE(clip, nullptr);
    GameObject* obj = GameObject::Create("UITips");
    auto* player = obj->AddComponent<km::ClipPlayer>();
    // With automatic play the clip could already be running at the first PlayAnimation call, which
    // would then keep the old text.
    player->SetPlayAutomatically(false);
    player->AddClip(clip->Clip());
    auto* text = obj->AddComponent<km::Text>();
    auto* tips = obj->AddComponent<UITips>();
    tips->mAnimation = player->GetHandleAs<km::ClipPlayer>();
    tips->tipWords = text->GetHandleAs<km::Text>();

    tips->PlayAnimation(UITips::TipType::NoCoins);
    EXPECT_EQ(text->GetText(), "NO ENOUGH COINS");
    EXPECT_FLOAT_EQ(player->GetState("TipsAnimation")->Speed(), 0.3f);
    Step(6);
    tips->PlayAnimation(UITips::TipType::NoAds);
    // Unlike PurchaseTip and AlertTips, whose text changes during a running clip, this toast
    // ignores the second call entirely.
    EXPECT_EQ(text->GetText(), "NO ENOUGH COINS") << "the running toast keeps its text";
}

// The result reads as "already entered": false lets the caller go on, true tells it to stop. The
// first false takes the guard, and only reset releases it.
TEST_F(TipsTest, TheEntryGuardLetsOneEntryThroughUntilReset) {
    EXPECT_FALSE(PrventMultipleCall::entry());
    EXPECT_TRUE(PrventMultipleCall::entry());
    EXPECT_TRUE(PrventMultipleCall::entry()) << "no time-out";
    PrventMultipleCall::reset();
    EXPECT_FALSE(PrventMultipleCall::entry());
}

}  // namespace
}  // namespace uitest

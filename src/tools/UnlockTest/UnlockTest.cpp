/*
 * Plays the reward sequence of a first level clear on a test panel, with the reward taken from a
 * text field. Awake brings the framework up and waits; Run then opens the panel, prepares the
 * track and the 3D screen, and leaves the reveal to a delayed call timed by the track's clip. That
 * call also records the reward as taken, which makes a later Run for the same level stop early.
 */
#include "tools/UnlockTest/UnlockTest.h"

#include <vector>

#include "battle/screens/WinOrLosePanel.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/res/UnPackTemplates.h"
#include "rewards/RewardedItem.h"
#include "tools/DevScene.h"
#include "ui/UIManager.h"
#include "weapons/unlock/UnlockPanel3D.h"
#include "weapons/unlock/UnlockProgressInfo.h"

namespace {

constexpr int32_t kDollarsSubType = 1;
constexpr int32_t kDiamondsSubType = 2;

// Falls back to 0 when the data store or the player record is absent; Run then works with level 0
// and the first track.
int32_t BestLevel() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return proxy ? proxy->maxlevel() : 0;
}

}  // namespace

void UnlockTest::Awake() {
    DevScene::BringUpFramework();
    if (!km::GameObject::Find("CameraShop")) {
        km::GameObject* cam = km::GameObject::Create("CameraShop");
        cam->AddComponent<km::Camera>();
    }
    const km::Handle<UnlockTest> self = GetHandleAs<UnlockTest>();
    wait_ = corvane::Game::WaitCallUntil(
        DevScene::FrameworkUp,
        [self] {
            if (UnlockTest* t = self.Get()) t->Run();
        },
        this);
}

void UnlockTest::Run() {
    km::GameObject* obj = UnPackTemplates::Instantiate(kPanelPath);
    WinOrLosePanel* p = obj ? obj->GetComponent<WinOrLosePanel>() : nullptr;
    if (!p) {
        km::Log::Errorf("UnlockTest: no result panel {}", kPanelPath);
        return;
    }
    // Stored before the early return below, so panel() gives the open panel even when there is no
    // reward to show.
    panel_ = p->GetHandleAs<WinOrLosePanel>();
    const int32_t level = BestLevel();
    const std::vector<RewardedItem> items = RewardedItem::GetRewardedItem(rewardText);
    if (corvane::Player::instance().GetLevelRewardGainCount(level) != 0 || items.empty()) return;
    // Level 20 still uses the first track, level 21 the second.
    UnlockProgressInfo* track = level > 20 ? p->sliderSecond.Get() : p->sliderOne.Get();
    if (track) {
        track->GetGameObject()->SetActive(true);
        track->SetButtonInfo(level);
    }
    UnlockPanel3D* unlock = p->unlockPanel3D.Get();
    // The first entry decides for the whole list; the types of later entries are not looked at. In
    // the currency case, amounts of 100 and 50 with sub-type 1 and 5 with sub-type 2 give 150
    // dollars and 5 diamonds.
    const bool currency = items.front().type == RewardedItemType::CurrencyItem;
    int32_t dollars = 0;
    int32_t diamonds = 0;
    if (currency) {
        for (const RewardedItem& item : items) {
            if (item.subType == kDollarsSubType) dollars += item.num;
            if (item.subType == kDiamondsSubType) diamonds += item.num;
        }
    } else {
        std::vector<int32_t> ids;
        for (const RewardedItem& item : items)
            if (!UIManager::IsAdRewardWeapon(item.subType)) ids.push_back(item.subType);
        if (unlock) unlock->BatchActive(ids);
    }
    // Stays 0 without a track, so the reveal then waits only kShowDelay; a clip of 1.5 s makes it
    // 1.6 s. Level 80 still plays the cover clip, level 81 the box clip.
    float open = 0.0f;
    if (track) open = track->PlayAni(level > 80 ? TreasureBoxAni::BoxOpen : TreasureBoxAni::CoverOpen);
    const km::Handle<WinOrLosePanel> panel = panel_;
    corvane::Game::DelayedCall(
        [panel, level, currency, dollars, diamonds] {
            // The panel may be gone by the time the delay ends; the reward is then neither shown
            // nor recorded.
            WinOrLosePanel* under = panel.Get();
            if (!under) return;
            if (UnlockPanel3D* u = under->unlockPanel3D.Get()) {
                u->GetGameObject()->SetActive(true);
                if (currency)
                    u->RewardCurrency(dollars, diamonds);
                else
                    u->PopupAni();
            }
            corvane::Player::instance().SetLevelRewardGainCount(level, 1);
        },
        open + kShowDelay, p);
}

KM_COMPONENT(UnlockTest, "UnlockTest", km::Field("rewardText", &UnlockTest::rewardText));

// The dungeon's two ad refills on the local SDK's roads: the battle's bullet panel and the map's
// strip item each refill one gun on a filled ad (only the panel counts the ad for the period)
// and show the retry tip on no fill and without an ad network; a second press while an
// attempt runs asks for nothing.
#include <gtest/gtest.h>

#include <string>

#include "data/player/Player.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frame/res/UnPackTemplates.h"
#include "modes/dungeon/DungonBulletsPanel.h"
#include "modes/dungeon/DungonOwnWeaponItemCtrl.h"
#include "src/services/ads/AdFixture.h"

namespace adtest {
namespace {

using corvane::Player;
using localsdk::Fill;

class DungonAdRefillTest : public AdFixture {
protected:
    DungonAdRefillTest() { byHand_ = false; }
};

TEST_F(DungonAdRefillTest, EachRefillEndsItsAttemptByTheRoad) {
    enum class Road { Fill, NoFill, NoNetwork };
    struct RoadCase {
        const char* name;
        Road road;
    };
    for (const bool panelUse : {true, false})
        for (const RoadCase rc : {RoadCase{"fill", Road::Fill}, RoadCase{"nofill", Road::NoFill},
                                  RoadCase{"no network", Road::NoNetwork}}) {
            SCOPED_TRACE(std::string(panelUse ? "panel / " : "strip item / ") + rc.name);
            Fresh();
            km::Paths::SetInstall(KM_INSTALLDATA_DIR);
            km::Resources::ClearCache();
            km::Layers::Load(std::string(KM_SOURCE_DIR) + "/content/layers.json");
            localsdk::Settings s;
            if (rc.road == Road::NoFill) s.fillRewarded = {Fill::NoFill};
            if (rc.road == Road::NoNetwork) s.init = false;
            if (s.init)
                StartInitialised(s);
            else
                Start(s);
            Player& player = Player::instance();
            player.SetDungonBullet(82, 10);

            int completed = 0;
            km::Button* button = nullptr;
            km::Handle<km::GameObject> spinner;  // a handle: a paid panel closes with its spinner
            km::GameObject* face = nullptr;
            km::GameObject* obj = nullptr;
            if (panelUse) {
                obj = UnPackTemplates::Instantiate("Prefabs/UI/DungonBulletsPanel");
                ASSERT_NE(obj, nullptr);
                auto* panel = obj->GetComponent<DungonBulletsPanel>();
                panel->OnInitGetByAD(0, 82);
                panel->OnComplete = [&] { ++completed; };
                button = panel->btnGet.Get();
                spinner = panel->BtnLoading;
                face = panel->mBtnImg.Get()->GetGameObject();
            } else {
                obj = UnPackTemplates::Instantiate("Prefabs/UI/DungonOwnWeaponItem");
                ASSERT_NE(obj, nullptr);
                auto* item = obj->GetComponent<DungonOwnWeaponItemCtrl>();
                item->mWeaponID = 82;
                item->adSprite.Get()->SetActive(true);  // an empty gun
                item->OnComplete = [&] { ++completed; };
                button = item->bgBtn.Get();
                spinner = item->BtnLoading;
                face = item->adSprite.Get();
            }
            Step(1);
            ClearTrace();
            const int requests = AdManager::RewardedRequests();
            ASSERT_TRUE(button->Press());
            EXPECT_TRUE(spinner->IsActiveSelf());
            EXPECT_FALSE(face->IsActiveSelf());
            button->interactable = true;  // a second press through the handler is ignored
            button->Press();
            EXPECT_EQ(AdManager::RewardedRequests() - requests, rc.road == Road::NoNetwork ? 0 : 1);

            StepUntil([&] { return !spinner || !spinner->IsActiveSelf(); }, 60 * 8);
            Step(2);
            const bool success = rc.road == Road::Fill;
            EXPECT_EQ(player.GetDungonBullet(82), success ? 0 : 10);
            EXPECT_EQ(player.DungonAdCount(), success && panelUse ? 1 : 0);
            EXPECT_EQ(completed, success ? 1 : 0);
            EXPECT_EQ(Count("ui open AlertTips(Clone)"), success ? 0 : 1);
            if (!success) {
                EXPECT_TRUE(face->IsActiveSelf());
                EXPECT_FALSE(spinner->IsActiveSelf());
            }
            if (panelUse) {
                EXPECT_EQ(km::GameObject::Find("DungonBulletsPanel(Clone)") == nullptr, success);
            }
        }
}

}  // namespace
}  // namespace adtest

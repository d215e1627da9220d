#pragma once
// DailyGoldAdController: the daily free-gold panel of the practice hub ("UnPack/Dungeon/
// DailyGoldPanel"): one cell per rewarded ad of the day, a progress slider and the watch button.
//
// Show(hub) remembers the hub, hides the banner and has the hub hide its weapon list. When the
// panel starts it binds its buttons, refreshes the cells (TodayCount of the player record: the
// cells before it done, the cell at it current; the slider at TodayCount x 0.25) and shows the
// Play face. PlayAds, while CSAdManager allows a daily-gold ad, the ad network is initialised
// and no attempt runs, is the rewarded-ad flow of every screen (RewardedAdButton: 5 s, the
// shared toast on failure, nothing reported). A success pays CSAdManager::GetDailyGold(TodayCount)
// dollars (0 in this build), has the hub show its coins, stores today's date text as TodayTime,
// counts the ad in TodayCount and refreshes the cells; when no further ad is allowed today the
// hub hides its daily-gold button. CloseUI destroys the panel, shows the banner again and has the
// hub show its weapon list. Main thread only.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "services/ads/DailyGoldItemCtrl.h"
#include "ui/RewardedAdButton.h"

class PracticeMainPanel;

class DailyGoldAdController : public km::Component {
public:
    static constexpr const char* kPath = "UnPack/Dungeon/DailyGoldPanel";
    static constexpr const char* kPortraitPath = "UnPack/DungeonPorTrait/DailyGoldPanel";
    static constexpr float kTimeout = 5.0f;
    static constexpr glm::vec4 yellowCol{1.0f, 198.0f / 255.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 blackCol{41.0f / 255.0f, 54.0f / 255.0f, 89.0f / 255.0f, 1.0f};

    km::Handle<km::Button> btnAd;
    std::vector<km::Handle<DailyGoldItemCtrl>> itemCtrls;
    km::Handle<km::Slider> slider;
    km::Handle<km::Button> btnClose;
    km::Handle<km::GameObject> goLoading;
    km::Handle<km::GameObject> goPlay;
    km::Handle<PracticeMainPanel> mParentPanel;

    void Show(PracticeMainPanel* mainPanel);
    void Start() override;
    void Refresh();
    void PlayAds();
    void CloseUI();

private:
    void OnAdSuccess();

    RewardedAdButton ad_;
};

#pragma once
// GameView: the menu root's view ("UnPack/GameRootNew"). Its first child is the main content;
// the level map ("UnPack/Challenge_Map") is made under `Plugin` on the first showLevels of a root
// and reused later; the result of a won match replaces the main content with the result screen.
//
// When the root is made: the mediator plug's GameMediator registers itself (registerMediator:
// the settings panel on GoSettings and the pause dialog's voice switches, found by the dialog's
// object name "QuitRootPaneNew(Clone)", show the stored mute flags and get the menu mediator's
// switches), and the remembered weapon ("ARMED_WEAPON") is put in use and cleared. On its first
// frame it sets the mate tab's red dot.
//
// showWinOrlose: hides the main content, keeps the result, sets the level's key when one dropped
// (not after a Fail), keeps the try-again action and the battle's level (currLevel), then loads
// the result screen ("Unpack/BattleResultPanel" for game type 0, else the practice settlement)
// and shows it under the root over the hidden content and tab bar.
//
// CheckGetItems: with the mate switch on, a tab bar attached (transMate and transWeapon not zero)
// and items queued in UIManager::UIGetItems, opens "UnPack/UIGetTips" with the mate pieces
// (flying to the mate tab, which shows its red dot) and the weapon fragments (to the weapon tab);
// other types are not shown. maxCount counts the items shown, and when none is shown no overlay
// opens. The queue is emptied either way. Without a tab bar the queue stays for a later visit.
//
// The other root operations leave the menu (EnterShop), enter levels that the loader never
// starts (DoJobPractice, game type 1) or mark owned weapons (GetAllWeapon). Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/progress/PlayerShootParam.h"
#include "engine/res/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/entry/EnterViewPanel.h"
#include "menu/entry/StageWrapperData.h"

namespace Qel::Data {
class PlayerProxy;
}
class CurrencyAniCtrl;
class GameBGView;
class GameMediator;
class MapView;
class UIBookMarkPanel;
class UISettingPanel;

class GameView : public km::Component {
public:
    static constexpr const char* VOICE_COMBAT = "PausePanelCS(Clone)";
    static constexpr const char* VOICE_TARGET_PRACTICE = "QuitRootPaneNew(Clone)";
    static constexpr const char* MATE_FUNCTION_UNLOCK = "MATE_FUNCTION_UNLOCK";

    std::vector<StageWrapperData> mChallenge;
    Qel::Data::PlayerShootParam mParam;
    km::Handle<GameBGView> bGView;
    km::Handle<km::GameObject> GoSettings;
    km::Handle<UISettingPanel> _sv;
    km::Handle<km::Button> btnSettings;
    km::Handle<km::RectTransform> Plugin;
    EnterViewPanel::Loader worker;
    std::function<void(int32_t)> workerForPractice;
    km::Handle<MapView> challengeView;
    std::function<void()> enterLevelJob;
    GameMediator* mGameMediator = nullptr;
    bool isok = false;
    km::Handle<km::Canvas> mCanvas;
    int32_t currLevel = 0;
    km::Handle<CurrencyAniCtrl> currencyAniCtrl;
    km::Handle<km::Text> textDungonCountdown;
    km::Handle<UIBookMarkPanel> uiBookMarkPanel;

    UISettingPanel* settingView();
    Qel::Data::PlayerProxy* pProxy() const;

    void registerMediator(GameMediator* mediator);
    void SetVoiceSet(const std::string& name);
    void showLevels(const std::vector<StageWrapperData>& list);
    void showWinOrlose(Qel::Data::PlayerProxy& proxy, std::function<void()> tryMore);
    glm::vec3 transMate() const;
    glm::vec3 transWeapon() const;
    void ShowMateTip(bool isShow);
    static bool CheckMateState();
    void CheckGetItems();
    static void ShowGameView();
    void EnterShop();
    void OnEnterActualCombat();
    void DoJobPractice(int32_t stageId);
    void showOrHideFullSettins();
    static void GetAllWeapon();

    void Awake() override;
    void Start() override;

private:
    void LevelloadFinished(km::GameObject* map);
    void loadFinished(const km::AssetRef& asset);
    km::GameObject* MainContent() const;
    glm::vec3 TabIconPosition(int tab) const;
};

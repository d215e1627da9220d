/*
 * Holds the menu's content together: it builds the level map on demand, swaps in the result screen
 * after a match and feeds the tab bar's hints. The mediator registers itself first, then sets the
 * worker and passes the levels, or passes a finished battle with a try-again action. Map and
 * result templates are loaded uncached, the map at once and the result asynchronously, so what the
 * result screen needs is kept in members until the load returns. A newly built map also triggers
 * the overlay for items collected since the last time. The tab bar is optional, and code that uses
 * it copes with its absence.
 */
#include "menu/GameView.h"

#include "battle/StaticObjectManager.h"
#include "battle/result/BattleResultPanel.h"
#include "battle/settle/SettlePanelOfGolds.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/events/Messenger.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/UiTrace.h"
#include "frame/core/Core.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "menu/GameBGView.h"
#include "menu/GameMediator.h"
#include "menu/QuitVoiceSet.h"
#include "menu/UIBookMarkPanel.h"
#include "menu/UISettingPanel.h"
#include "menu/map/MapView.h"
#include "rewards/fly/CurrencyAniCtrl.h"
#include "services/ads/ContrastTest.h"
#include "ui/PrventMultipleCall.h"
#include "ui/UIGetItem.h"
#include "ui/UIGetTips.h"
#include "ui/UIManager.h"

using Qel::Data::PlayerProxy;
using Qel::Loader::ResCacheMode;
using Type = UIGetTips::GetItemType;

namespace {

constexpr const char* kPracticeSettlement = "Unpack/Dungeon/SettlementPanelPractice";

PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<PlayerProxy>() : nullptr;
}

int16_t StoredMute() {
    PlayerProxy* proxy = Proxy();
    return proxy ? proxy->MuteType() : 0;
}

}  // namespace

PlayerProxy* GameView::pProxy() const {
    return Proxy();
}

UISettingPanel* GameView::settingView() {
    // The panel is looked up on first use and again whenever the cached handle no longer resolves;
    // the result is null when GoSettings is unset or has no such panel.
    if (!_sv.Get())
        if (km::GameObject* go = GoSettings.Get())
            if (UISettingPanel* panel = go->GetComponentInChildren<UISettingPanel>(true))
                _sv = panel->GetHandleAs<UISettingPanel>();
    return _sv.Get();
}

void GameView::Awake() {
    // A weapon picked on another screen waits in UIManager, with 0 meaning none. It is set back to
    // 0 once applied, so the next menu root does not apply it again.
    if (const int32_t weapon = UIManager::CurrUseWeapon(); weapon != 0) {
        corvane::Player::instance().SetWeaponInUse(weapon);
        UIManager::CurrUseWeapon(0);
    }
}

void GameView::Start() {
    ShowMateTip(CheckMateState());
}

// Called from the GameMediator constructor. Each panel first gets the stored mute flags and then
// the static switches, which need no live mediator.
void GameView::registerMediator(GameMediator* mediator) {
    mGameMediator = mediator;
    if (UISettingPanel* panel = settingView()) {
        panel->Init(StoredMute());
        panel->SwitchBGM = &GameMediator::SwitchBgm;
        panel->SwitchSound = &GameMediator::SwitchSound;
    }
    SetVoiceSet(VOICE_TARGET_PRACTICE);
}

void GameView::SetVoiceSet(const std::string& name) {
    km::GameObject* dialog = km::GameObject::Find(name);
    QuitVoiceSet* voices = dialog ? dialog->GetComponentInChildren<QuitVoiceSet>(true) : nullptr;
    // The dialog is found by object name and may not be in the scene; then there is nothing to
    // wire and the menu goes on without it.
    if (!voices) return;
    voices->Init(StoredMute());
    voices->SwitchBGM = &GameMediator::SwitchBgm;
    voices->SwitchSound = &GameMediator::SwitchSound;
}

void GameView::showLevels(const std::vector<StageWrapperData>& list) {
    // Copied because a map built below reads the list from the member in LevelloadFinished. The
    // worker must already be set, as it is handed over in the same call.
    mChallenge = list;
    // A live map is refilled in place. Only the first call, or one after the map was destroyed,
    // loads the template.
    if (MapView* map = challengeView.Get()) {
        map->showChallenge(mChallenge, worker);
        return;
    }
    const auto asset = Qel::Loader::ResLoaderMgr::Instance().Load(
        std::string(ResourcePaths::ChallengeMap), "", ResCacheMode::No_Cache | ResCacheMode::Template);
    const auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    km::RectTransform* parent = Plugin.Get();
    km::GameObject* map = tmpl ? km::Instantiate(*tmpl, parent ? &parent->GetTransform() : nullptr) : nullptr;
    if (!map) {
        km::Log::Errorf("GameView.showLevels: no template {}", ResourcePaths::ChallengeMap);
        return;
    }
    km::UiTrace::OnInstantiated(map);
    LevelloadFinished(map);
}

void GameView::LevelloadFinished(km::GameObject* map) {
    if (auto* rect = map->GetComponent<km::RectTransform>()) {
        // Centred on Plugin; the map keeps the size it has there, so its scroll view still fills it.
        const glm::vec2 size = rect->GetSize();
        // Anchors that meet in one point no longer stretch with the parent, so the size measured
        // before is set again after them, and the position comes last.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSize(size);
        rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    map->GetTransform().SetLocalScale(glm::vec3(1.0f));
    MapView* view = map->GetComponent<MapView>();
    if (view) {
        challengeView = view->GetHandleAs<MapView>();
        // Handed over before showChallenge, so the map already has the currency animation when it
        // fills itself.
        view->currencyAniCtrl = currencyAniCtrl;
        view->showChallenge(mChallenge, worker);
    }
    // Runs only for a newly built map, since the refill path in showLevels returns earlier.
    CheckGetItems();
}

// The menu's own content is the root's first child. The result panel is attached after it and so
// does not take its place.
km::GameObject* GameView::MainContent() const {
    km::Transform& self = GetGameObject()->GetTransform();
    return self.GetChildCount() > 0 ? self.GetChild(0)->GetGameObject() : nullptr;
}

void GameView::showWinOrlose(PlayerProxy& proxy, std::function<void()> tryMore) {
    if (km::GameObject* first = MainContent()) first->SetActive(false);
    mParam = proxy.shootParam();
    const Qel::Data::PlayerParameter battle = proxy.param();
    if (mParam.dropKey && mParam.phase != ShootPhase::Fail)
        corvane::Player::instance().SetLevelKey(battle.choosenFieldID, mParam.targetId);
    // Both values outlive this call: the action is passed to the panel once it has loaded, and
    // currLevel is what GameMediator::enterLevel reads to replay the same level.
    enterLevelJob = std::move(tryMore);
    currLevel = battle.choosenFieldID;
    // Target practice has its own result screen; every other game type uses the settlement panel.
    const std::string path = battle.gameType == GameType::TargetPractice
                                 ? std::string(ResourcePaths::BattleResultPanel)
                                 : kPracticeSettlement;
    // The load may finish after the root is destroyed; the handle then resolves to null and the
    // asset is not used.
    const km::Handle<GameView> me = GetHandleAs<GameView>();
    Qel::Loader::ResLoaderMgr::Instance().LoadAsync(
        path, "", ResCacheMode::No_Cache | ResCacheMode::Template, {},
        [me](const km::AssetRef& asset, const std::string&, const std::string&) {
            if (GameView* v = me.Get()) v->loadFinished(asset);
        });
}

void GameView::loadFinished(const km::AssetRef& asset) {
    const auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    km::GameObject* panel = tmpl ? km::Instantiate(*tmpl) : nullptr;
    if (!panel) {
        km::Log::Error("GameView.loadFinished: no result screen");
        return;
    }
    km::UiTrace::OnInstantiated(panel);
    km::Transform& self = GetGameObject()->GetTransform();
    // Hides the content and the bar before the panel is attached. On a root without children the
    // panel itself would become the first child, which MainContent would then return.
    if (self.GetChildCount() > 0) {
        if (km::GameObject* first = MainContent()) first->SetActive(false);
        if (UIBookMarkPanel* bar = uiBookMarkPanel.Get()) bar->GetGameObject()->SetActive(false);
    }
    panel->GetTransform().SetParent(&self, false);
    // The game type is read from the record again, so it must still be the one that chose the
    // template in showWinOrlose, or the component looked for below will not match the panel.
    // Without a record the match counts as target practice.
    const bool practice = Proxy() && Proxy()->param().gameType != GameType::TargetPractice;
    if (practice) {
        if (SettlePanelOfGolds* settle = panel->GetComponent<SettlePanelOfGolds>())
            settle->showWinOrLose(mParam, enterLevelJob);
        return;
    }
    if (BattleResultPanel* screen = panel->GetComponent<BattleResultPanel>())
        screen->ShowWinOrLose(mParam, enterLevelJob);
}

glm::vec3 GameView::TabIconPosition(int tab) const {
    UIBookMarkPanel* bar = uiBookMarkPanel.Get();
    km::GameObject* button = bar ? bar->Tab(static_cast<UIBookMarkPanel::UIBtnType>(tab)) : nullptr;
    // The zero vector stands for "no position": no bar, no such tab or a tab without an icon.
    // CheckGetItems tests for exactly this value.
    if (!button || button->GetTransform().GetChildCount() == 0) return glm::vec3(0.0f);
    return button->GetTransform().GetChild(0)->GetPosition();
}

glm::vec3 GameView::transMate() const {
    return TabIconPosition(static_cast<int>(UIBookMarkPanel::UIBtnType::BtnMate));
}

glm::vec3 GameView::transWeapon() const {
    return TabIconPosition(static_cast<int>(UIBookMarkPanel::UIBtnType::BtnWeapon));
}

bool GameView::CheckMateState() {
    const corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) return false;
    const corvane::Player& player = corvane::Player::instance();
    for (const corvane::GameMateDefine& mate : tables->GameMate)
        for (int32_t piece : mate.equipments)
            if (player.GetTempEquipmentFragments(piece) > 0) return true;
    return false;
}

// Walks from the tab to its first child, the icon, and on to the icon's first child, the dot, so
// the order of children in the bar's template matters. The dot is switched only when its state
// differs.
void GameView::ShowMateTip(bool isShow) {
    UIBookMarkPanel* bar = uiBookMarkPanel.Get();
    km::GameObject* tab = bar ? bar->Tab(UIBookMarkPanel::UIBtnType::BtnMate) : nullptr;
    if (!tab || tab->GetTransform().GetChildCount() == 0) return;
    km::Transform* icon = tab->GetTransform().GetChild(0);
    if (icon->GetChildCount() == 0) return;
    km::GameObject* dot = icon->GetChild(0)->GetGameObject();
    if (dot->IsActiveSelf() != isShow) dot->SetActive(isShow);
}

void GameView::CheckGetItems() {
    const glm::vec3 mate = transMate();
    const glm::vec3 weapon = transWeapon();
    auto& queue = UIManager::UIGetItems;
    // Returning here leaves the queue untouched, so items are still waiting for a later map when
    // the bar or its icons are not there yet.
    if (!ContrastTest::AddGameMate() || weapon == glm::vec3(0.0f) || mate == glm::vec3(0.0f) || !queue ||
        queue->empty())
        return;
    // Only mate pieces and weapon fragments are shown; the overlay waits for those alone.
    int32_t shown = 0;
    for (const UIGetItem& item : *queue)
        if (item.type == Type::AddMateEquipment || item.type == Type::AddWeaponEquipment) ++shown;
    // The whole queue is taken, including kinds that are not shown: with 3 mate pieces, 2 weapon
    // fragments and 1 other item, shown is 5 and all 6 leave the queue. The clear is needed
    // because a moved-from vector has no guaranteed content.
    const std::vector<UIGetItem> items = std::move(*queue);
    queue->clear();
    if (shown == 0) return;
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::UIGetTips));
    UIGetTips* tips = obj ? obj->GetComponent<UIGetTips>() : nullptr;
    if (!tips) return;
    // The count and layout are set before the first item is passed in. The count must match the
    // items that pass the same two type tests below.
    tips->maxCount = shown;
    tips->InitPos(shown);
    const glm::vec2 zero(0.0f);
    for (const UIGetItem& item : items) {
        if (item.type == Type::AddMateEquipment) {
            ShowMateTip(true);
            // The icon to aim at goes into a different argument per kind: the last one for mate
            // pieces, the third for weapon fragments. The unused one stays zero.
            tips->OnInIt(item, zero, zero, glm::vec2(mate));
        } else if (item.type == Type::AddWeaponEquipment) {
            tips->OnInIt(item, zero, glm::vec2(weapon), zero);
        }
    }
}

void GameView::ShowGameView() {
    UnPackTemplates::Instantiate(std::string(ResourcePaths::GameRootNew));
    // Sent after the root is created, because it is the root's mediator that answers it by
    // choosing between the map and the last result.
    OrvexFacade::Instance().SendNotification(Notify::kReady);
}

void GameView::EnterShop() {
    UIManager::CancelCurrCoroutine();
    UnPackTemplates::Instantiate(std::string(ResourcePaths::BackpackPanelNew));
    Global::currLevel(0);
    // The shop is created before this root is destroyed. Unlike GameBGView::OnClickWeaponShop it
    // plays no click sound and removes the view's own object.
    km::GameObject::Destroy(GetGameObject());
    UIManager::HandleTempCurrency();
}

void GameView::OnEnterActualCombat() {
    // Sends the same message as a map entry without a table row, here with stage id 0.
    km::Messenger::Broadcast(GameMediator::kEnterLevelCS, 0);
}

void GameView::DoJobPractice(int32_t stageId) {
    if (PrventMultipleCall::entry()) return;
    PlayerProxy* proxy = Proxy();
    if (!proxy) return;
    // Uses the right hand whatever the record says, while GameMediator::DoJobPractice passes the
    // current hand.
    proxy->create(1, 100, 100, 100, stageId, Hand::RightHand, GameMode::Play, GameType::ActualCombat, 0);
    Qel::Sound::SoundManager::Instance().FadeOutSound(0, 1.0f);
    StaticObjectManager::LoadBattleField(stageId, GameType::ActualCombat, false);
}

void GameView::showOrHideFullSettins() {
    UIManager::CancelCurrCoroutine();
}

void GameView::GetAllWeapon() {
    const corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) return;
    corvane::Player& player = corvane::Player::instance();
    // A weapon is marked as owned only when its row is common and the player's weapons already
    // contain its id; other rows are left as they are.
    for (const corvane::WeaponDefine& row : tables->Weapon)
        if (row.isCommon > 0 && player.weapons().Contains(row.id)) player.SetWeaponOwn(row.id);
}

// challengeView is not registered, as LevelloadFinished fills it at run time. Registered names
// have to stay in step with whatever binds to them.
KM_COMPONENT(GameView, "GameView", km::Field("bGView", &GameView::bGView),
             km::Field("GoSettings", &GameView::GoSettings), km::Field("btnSettings", &GameView::btnSettings),
             km::Field("Plugin", &GameView::Plugin), km::Field("mCanvas", &GameView::mCanvas),
             km::Field("currencyAniCtrl", &GameView::currencyAniCtrl),
             km::Field("textDungonCountdown", &GameView::textDungonCountdown),
             km::Op("EnterShop", &GameView::EnterShop),
             km::Op("OnEnterActualCombat", &GameView::OnEnterActualCombat),
             km::Op("showOrHideFullSettins", &GameView::showOrHideFullSettins));

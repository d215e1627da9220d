/*
 * Builds a five-tab bar from one template object, lays the tabs out with the selected one wider,
 * and swaps the screen that belongs to the selected tab. OnInit has to come first, since it fills
 * UIBtnDic, which the placement and look code reads through Tab. A tap goes through OnInitByType
 * to the tab's own operation, and those that open a screen ask HandleBtnState whether the
 * selection changed before they build anything. preType is the selection of this one bar, while
 * the static UIManager::preBtnType carries the choice across scene loads.
 */
#include "menu/UIBookMarkPanel.h"

#include <string>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Format.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/core/Core.h"
#include "frame/core/SceneName.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "menu/GameView.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIManager.h"
#include "ui/tips/AlertTips.h"
#include "weapons/talent/TalentController.h"

using Type = UIBookMarkPanel::UIBtnType;

namespace {

// Has to equal UIBtnType::Max, because the loops turn 0 to kTabs - 1 into keys through KeyOf.
constexpr int kTabs = 5;
constexpr int kIcon = 0;
constexpr int kDivider = 1;
constexpr int kLabel = 2;
constexpr int kLock = 3;

Type KeyOf(int i) {
    return static_cast<Type>(i);
}

// Gives 0 when the core or the progress proxy is missing, which keeps the tabs that depend on the
// level locked.
int32_t MaxLevel() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return proxy ? proxy->maxlevel() : 0;
}

// Gives null for a missing tab or an index past the last child, so the callers skip a part that
// the template does not have.
km::GameObject* ChildOf(km::GameObject* tab, int index) {
    if (!tab) return nullptr;
    km::Transform& t = tab->GetTransform();
    return index < t.GetChildCount() ? t.GetChild(index)->GetGameObject() : nullptr;
}

km::RectTransform* RectOf(km::GameObject* obj) {
    return obj ? obj->GetComponent<km::RectTransform>() : nullptr;
}

void ButtonSound() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
}

void Alert(const std::string& text) {
    AlertTips::ShowTips(text, glm::vec3(0.0f));
}

void LoadScene(const char* name) {
    Qel::Loader::ResLoaderMgr::Instance().LoadSceneAsync(name, Qel::Loader::ResCacheMode::Template, {}, {});
}

// A tab's object name: its key's name, so scripts can tap it.
const char* TabNameOf(Type t) {
    switch (t) {
        case Type::BtnMate:
            return "BtnMate";
        case Type::BtnWeapon:
            return "BtnWeapon";
        case Type::BtnTargetPractice:
            return "BtnTargetPractice";
        case Type::BtnTalent:
            return "BtnTalent";
        // Covers BtnLeaderboard. Max would land here as well, but the only caller passes KeyOf(0)
        // to KeyOf(4).
        default:
            return "BtnLeaderboard";
    }
}

const char* LabelOf(Type t) {
    switch (t) {
        case Type::BtnMate:
            return UIBookMarkPanel::BTN_MATE;
        case Type::BtnWeapon:
            return UIBookMarkPanel::BTN_WEAPON;
        case Type::BtnTargetPractice:
            return UIBookMarkPanel::BTN_TARGET;
        case Type::BtnTalent:
            return UIBookMarkPanel::BTN_TALENT;
        default:
            return UIBookMarkPanel::BTN_LEADER_BOARD;
    }
}

}  // namespace

km::GameObject* UIBookMarkPanel::Tab(Type type) const {
    const auto it = UIBtnDic.find(type);
    return it == UIBtnDic.end() ? nullptr : it->second.Get();
}

// The flags are worked out again at each activation, so they follow the progress made since the
// last one. With an open level of 500, a maxlevel of 499 fails the test 499 > 499 and stays
// locked, while 500 passes.
void UIBookMarkPanel::OnEnable() {
    const int32_t level = MaxLevel();
    IsOpenMate = level > MATE_OPEN_LEVEL - 1;
    IsOpenTalent = level > TALENT_OPEN_LEVEL - 1;
    IsOpenWeaponShop = false;
    SetLockState();
}

void UIBookMarkPanel::Start() {
    if (Global::preScene == SceneName::SplashScene && canPlayeEnterAni) PlayEnterAni();
}

void UIBookMarkPanel::PlayEnterAni() {
    km::ClipPlayer* player = mAni.Get();
    // A clip that is already running is left to finish instead of being started over.
    if (player && !player->IsPlaying(kEnterAni)) player->Play(kEnterAni);
}

void UIBookMarkPanel::SetLockState() {
    // Before OnInit there are no tabs to mark; OnInit calls this again once they exist.
    if (UIBtnDic.empty()) return;
    auto lock = [this](Type t, bool shown) {
        if (km::GameObject* mark = ChildOf(Tab(t), kLock)) mark->SetActive(shown);
    };
    lock(Type::BtnMate, !IsOpenMate);
    lock(Type::BtnWeapon, !IsOpenWeaponShop);
    lock(Type::BtnTargetPractice, false);
    lock(Type::BtnTalent, !IsOpenTalent);
    lock(Type::BtnLeaderboard, !IsOpenLeaderboard);
}

void UIBookMarkPanel::ComputeLayout() {
    km::Transform& self = GetGameObject()->GetTransform();
    const float scale = self.GetLocalScale().x;
    // A scale of 0 counts as 1 to avoid a division by zero. At scale 0.5 a screen 1000 wide spans
    // 2000 local units.
    const float w = static_cast<float>(km::Screen::Width()) / (scale != 0.0f ? scale : 1.0f);
    perItemWidth = w / static_cast<float>(kTabs);
    if (km::RectTransform* item = RectOf(goItem.Get())) height = item->GetSizeDelta().y;
    itemWidth = (w - perItemWidth * coefficient) * 0.25f;
    leftDisance = itemWidth * 0.5f - w * 0.5f;
}

// Call it once per bar: a second call would clone five more tabs and replace the entries of the
// first five in UIBtnDic. No tab is selected at the end, so preType stays Max until a tab
// operation runs.
void UIBookMarkPanel::OnInit() {
    km::GameObject* item = goItem.Get();
    km::Transform& self = GetGameObject()->GetTransform();
    if (!canPlayeEnterAni && self.GetChildCount() > 0)
        if (km::RectTransform* first = RectOf(self.GetChild(0)->GetGameObject())) {
            // Vertical offsets to 0: the rectangle fills its anchors' height.
            const glm::vec2 size = first->GetSizeDelta();
            const glm::vec2 pos = first->GetAnchoredPosition();
            first->SetSizeDelta({size.x, 0.0f});
            first->SetAnchoredPosition({pos.x, 0.0f});
        }
    if (item) item->SetActive(false);
    ComputeLayout();
    // The template gets its size before the loop so that the clones are made from the resized
    // object. ComputeLayout has to run before this, as it sets both values.
    if (km::RectTransform* r = RectOf(item)) r->SetSizeDelta({perItemWidth, height});
    if (item) {
        km::Transform* parent = item->GetTransform().GetParent();
        for (int i = 0; i < kTabs; ++i) {
            km::GameObject* tab = km::Instantiate(*item, parent);
            if (!tab) continue;
            tab->SetName(TabNameOf(KeyOf(i)));
            UIBtnDic[KeyOf(i)] = tab->GetHandle();
            // A tab whose index lies past the end of mBtnSpriteList gets a null sprite instead of
            // reading outside the list.
            if (km::GameObject* icon = ChildOf(tab, kIcon))
                if (auto* image = icon->GetComponent<km::Image>())
                    image->SetSprite(static_cast<size_t>(i) < mBtnSpriteList.size()
                                         ? mBtnSpriteList[static_cast<size_t>(i)]
                                         : nullptr);
            // The look methods only resize a divider and never activate it, so the first tab's
            // divider stays hidden through later selections.
            if (i == 0)
                if (km::GameObject* divider = ChildOf(tab, kDivider)) divider->SetActive(false);
            tab->SetActive(true);
        }
    }
    const km::Handle<UIBookMarkPanel> me = GetHandleAs<UIBookMarkPanel>();
    for (auto& [key, handle] : UIBtnDic) {
        km::GameObject* tab = handle.Get();
        if (km::GameObject* label = ChildOf(tab, kLabel)) {
            label->SetActive(false);
            if (auto* text = label->GetComponent<km::Text>()) text->SetText(LabelOf(key));
        }
        if (auto* button = tab ? tab->GetComponent<km::Button>() : nullptr) {
            const Type t = key;
            // The bar is captured as a handle, so a tap delivered after the bar is destroyed does
            // nothing.
            button->OnClick().Add([me, t] {
                if (UIBookMarkPanel* bar = me.Get()) bar->OnInitByType(t);
            });
        }
    }
    SetLockState();
    GetGameObject()->SetActive(false);
}

// Leaves the tab's width alone: PlaceTabs has already set it to itemWidth by the time this runs.
void UIBookMarkPanel::PlainLook(km::GameObject* tab) {
    if (km::RectTransform* icon = RectOf(ChildOf(tab, kIcon))) {
        icon->SetAnchoredPosition({3.0f, -6.0f});
        icon->GetTransform().SetLocalScale(glm::vec3(0.7f));
    }
    if (km::RectTransform* divider = RectOf(ChildOf(tab, kDivider))) divider->SetSizeDelta({4.0f, 100.0f});
    if (auto* bg = tab ? tab->GetComponent<km::Image>() : nullptr) bg->SetSprite(btnBg);
    if (km::GameObject* label = ChildOf(tab, kLabel)) label->SetActive(false);
}

void UIBookMarkPanel::SelectedLook(km::GameObject* tab) {
    // PlaceTabs gives all tabs the narrow width, so the selected one is widened here. Calling
    // PlaceTabs afterwards without this method would leave a gap on both sides of it.
    if (km::RectTransform* r = RectOf(tab)) r->SetSizeDelta({maxWidth(), height});
    if (km::RectTransform* icon = RectOf(ChildOf(tab, kIcon))) {
        icon->SetAnchoredPosition({3.0f, 15.0f});
        icon->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    if (auto* bg = tab ? tab->GetComponent<km::Image>() : nullptr) bg->SetSprite(btnBgSelect);
    if (km::RectTransform* divider = RectOf(ChildOf(tab, kDivider))) divider->SetSizeDelta({4.0f, 105.0f});
    if (km::GameObject* label = ChildOf(tab, kLabel)) label->SetActive(true);
}

// Positions are tab centres. With the numbers at ComputeLayout and tab 2 selected, the centres are
// -407.5, -222.5, 0, 222.5 and 407.5. Tab 1 ends at -222.5 + 92.5 = -130, exactly where the
// selected tab, 260 wide, begins. A tab to the right of the selection has key - 1 narrow tabs and
// one wide tab before it.
void UIBookMarkPanel::PlaceTabs(Type sel) {
    const int s = static_cast<int>(sel);
    for (int key = 0; key < kTabs; ++key) {
        km::GameObject* tab = Tab(KeyOf(key));
        km::RectTransform* r = RectOf(tab);
        if (!r) continue;
        r->SetSizeDelta({itemWidth, height});
        float x = 0.0f;
        if (key < s)
            x = leftDisance + itemWidth * static_cast<float>(key);
        else if (key == s)
            x = leftDisance + (static_cast<float>(s) - 0.5f) * itemWidth + maxWidth() * 0.5f;
        else
            x = leftDisance + static_cast<float>(key - 1) * itemWidth + maxWidth();
        r->SetAnchoredPosition({x, 0.0f});
    }
}

// The return value is the guard of the tab operations: false means the tab was already selected,
// and they stop before building its screen again. preType is updated last because the old value is
// still needed to find the tab that loses its selected look. On the first selection it is Max, and
// there is no such tab.
bool UIBookMarkPanel::HandleBtnState(Type sel) {
    if (sel == preType) return false;
    PlaceTabs(sel);
    if (preType != Type::Max) PlainLook(Tab(preType));
    SelectedLook(Tab(sel));
    preType = sel;
    return true;
}

// Does nothing until a tab has been selected. It goes around HandleBtnState because that returns
// early for the current tab, which is the very one to be laid out again here.
void UIBookMarkPanel::RefreshLayout() {
    if (UIBtnDic.empty() || preType == Type::Max) return;
    ComputeLayout();
    PlaceTabs(preType);
    for (int key = 0; key < kTabs; ++key)
        if (KeyOf(key) != preType) PlainLook(Tab(KeyOf(key)));
    SelectedLook(Tab(preType));
}

void UIBookMarkPanel::RefreshLayoutByAndroid() {
    if (UIBookMarkPanel* bar = km::SceneManager::FindFirst<UIBookMarkPanel>(true)) bar->RefreshLayout();
}

// Example: with the mates open, a tap on talents changes preBtnType from 0 to 3, sets preType to
// BtnTalent and starts the load. HandleBtnState in OnClickBtnTalent then returns false, so the
// talent screen is not created in the scene being left. With any other preBtnType this returns at
// once and the caller carries on.
void UIBookMarkPanel::CheckOfSceneXChange(Type type) {
    if (UIManager::preBtnType != static_cast<int32_t>(Type::BtnMate)) return;
    UIManager::preBtnType = static_cast<int32_t>(type);
    HandleBtnState(type);
    LoadScene(SceneName::GameScene);
}

void UIBookMarkPanel::OnInitByType(Type type) {
    switch (type) {
        case Type::BtnMate:
            OnClickBtnMate();
            break;
        case Type::BtnWeapon:
            OnClickBtnWeapon();
            break;
        case Type::BtnTargetPractice:
            OnClickBtnTargetPractice();
            break;
        case Type::BtnTalent:
            OnClickBtnTalent();
            break;
        case Type::BtnLeaderboard:
            OnClickLeaderboard();
            break;
        // Max is the "nothing selected" value, so passing it on is harmless and opens nothing.
        case Type::Max:
            break;
    }
}

void UIBookMarkPanel::OnClickBtnMate() {
    // The lock is tested before HandleBtnState, so a tap on the locked tab leaves the selection
    // and the current screen as they are.
    if (!IsOpenMate) {
        Alert(km::Format(kLockedTip, MATE_OPEN_LEVEL));
        return;
    }
    if (!HandleBtnState(Type::BtnMate)) return;
    // This value is what makes CheckOfSceneXChange load the game scene when another tab is chosen
    // next.
    UIManager::preBtnType = static_cast<int32_t>(Type::BtnMate);
    UIManager::SetMateOwn(0);
    ButtonSound();
    UIManager::CancelCurrCoroutine();
    Global::currLevel(0);
    UIManager::HandleTempCurrency();
    km::GameObject::Destroy(goPreContent.Get());
    LoadScene(SceneName::Game_MateScene);
    GMSExt::OnEnterMatePanel();
}

void UIBookMarkPanel::OnClickBtnWeapon() {
    if (!IsOpenWeaponShop) {
        Alert(kWeaponTip);
        return;
    }
    CheckOfSceneXChange(Type::BtnWeapon);
    if (!HandleBtnState(Type::BtnWeapon)) return;
    km::GameObject::Destroy(goPreContent.Get());
    UIManager::CancelCurrCoroutine();
    ButtonSound();
    if (km::GameObject* shop = UnPackTemplates::Instantiate(std::string(ResourcePaths::BackpackPanelNew)))
        goPreContent = shop->GetHandle();
    Global::currLevel(0);
    UIManager::HandleTempCurrency();
}

void UIBookMarkPanel::OnClickBtnTargetPractice() {
    CheckOfSceneXChange(Type::BtnTargetPractice);
    if (!HandleBtnState(Type::BtnTargetPractice)) return;
    ButtonSound();
    km::GameObject* root = UnPackTemplates::Instantiate(std::string(ResourcePaths::GameRootNew));
    // The view gets its link back to this bar before "ready" is sent below, so code that reacts to
    // the notification can already use it.
    if (root)
        if (GameView* view = root->GetComponent<GameView>())
            view->uiBookMarkPanel = GetHandleAs<UIBookMarkPanel>();
    km::GameObject::Destroy(goPreContent.Get());
    // If the root could not be created, the handle is cleared instead of still naming the screen
    // destroyed above.
    goPreContent = root ? root->GetHandle() : km::Handle<km::GameObject>();
    OrvexFacade::Instance().SendNotification(Notify::kReady);
}

void UIBookMarkPanel::OnClickBtnTalent() {
    // Tested before CheckOfSceneXChange, so a locked tap made in the mate scene does not load the
    // game scene either.
    if (!IsOpenTalent) {
        Alert(km::Format(kLockedTip, TALENT_OPEN_LEVEL));
        return;
    }
    CheckOfSceneXChange(Type::BtnTalent);
    if (!HandleBtnState(Type::BtnTalent)) return;
    UIManager::CancelCurrCoroutine();
    ButtonSound();
    km::GameObject* talent = UnPackTemplates::Instantiate(std::string(ResourcePaths::TalentCanvas));
    Global::currLevel(0);
    km::GameObject::Destroy(goPreContent.Get());
    goPreContent = talent ? talent->GetHandle() : km::Handle<km::GameObject>();
    // The controller is given this bar only when both the screen and the component exist.
    if (TalentController* controller = talent ? talent->GetComponent<TalentController>() : nullptr)
        controller->SetBookMarkPanel(this);
    UIManager::HandleTempCurrency();
    GMSExt::OnEnterTalent(corvane::Player::instance().GetTalentPoint());
}

// Does not go through HandleBtnState, so the tab selected before stays selected and its screen
// stays open.
void UIBookMarkPanel::OnClickLeaderboard() {
    Alert(kComingSoon);
}

// UIBtnDic, preType, goPreContent and the computed sizes are not registered here, because OnInit
// and the tab operations fill them at run time.
KM_COMPONENT(UIBookMarkPanel, "UIBookMarkPanel", km::Field("goItem", &UIBookMarkPanel::goItem),
             km::Field("mBtnSpriteList", &UIBookMarkPanel::mBtnSpriteList),
             km::Field("coefficient", &UIBookMarkPanel::coefficient),
             km::Field("btnBg", &UIBookMarkPanel::btnBg),
             km::Field("btnBgSelect", &UIBookMarkPanel::btnBgSelect),
             km::Field("mAni", &UIBookMarkPanel::mAni),
             km::Field("canPlayeEnterAni", &UIBookMarkPanel::canPlayeEnterAni),
             km::Op("OnClickBtnMate", &UIBookMarkPanel::OnClickBtnMate),
             km::Op("OnClickBtnWeapon", &UIBookMarkPanel::OnClickBtnWeapon),
             km::Op("OnClickBtnTargetPractice", &UIBookMarkPanel::OnClickBtnTargetPractice),
             km::Op("OnClickBtnTalent", &UIBookMarkPanel::OnClickBtnTalent),
             km::Op("OnClickLeaderboard", &UIBookMarkPanel::OnClickLeaderboard));

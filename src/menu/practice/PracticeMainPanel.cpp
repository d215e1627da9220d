/*
 * Runs the practice hub: Start collects the scene objects, builds the weapon list and hands it to
 * InitWeaponModel, which creates the carousel. From then on the carousel reports pages to
 * OnPageChanged, which sets `curWeapon` and lets OnSwitchWepaon choose between the lock, buy,
 * equip and attribute views. A position in `weaponList` is the shared key: it is the carousel
 * page, and position + 1 is the order id compared with the player's progress. Buying ends in
 * equipping, and equipping rebuilds the guide finger, so the player's data must be updated before
 * the guide is shown again.
 */
#include "menu/practice/PracticeMainPanel.h"

#include <string>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/events/Messenger.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/res/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/input/TouchHelp.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "frame/util/TarvoUtils.h"
#include "menu/GameBGView.h"
#include "menu/practice/OnShopBuy.h"
#include "services/ads/AdManager.h"
#include "services/ads/CSAdManager.h"
#include "services/ads/DailyGoldAdController.h"
#include "services/ads/store/IapUIController.h"
#include "ui/UIManager.h"
#include "ui/list/ScrollView3DUtil.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/exhibition/WeaponAttributeItem.h"
#include "weapons/exhibition/WeaponExhibitionData.h"

namespace {

constexpr float kArrowDimmed = 0.5f;
constexpr double kModelTween = 0.1;
// Used both when the carousel is built and when a page is left, so a model that has been paged
// away from ends at the same size as one never shown.
constexpr float kSmallModel = 0.5f;
constexpr float kUpgradeFxRise = 0.094f;

corvane::Player& ThePlayer() {
    return corvane::Player::instance();
}

// The returned row belongs to the table data and must not be freed. It is null while no table is
// loaded, which is why callers test it before use.
const corvane::WeaponDefine* Row(int32_t id) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    return tables ? tables->GetWeaponByid(id) : nullptr;
}

void Show(const km::Handle<km::GameObject>& h, bool on) {
    if (km::GameObject* o = h.Get()) o->SetActive(on);
}

void SetTouchRotation(km::GameObject* model, bool on) {
    if (!model) return;
    if (TouchHelp* touch = model->GetComponent<TouchHelp>()) touch->canRotate = on;
}

// Without a core or a proxy the best level counts as 0, so the result is 1. With a best level of 7
// it is 8. The level label and the enter broadcast both use this, so they agree.
int32_t NextPracticeLevel() {
    const Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return (proxy ? proxy->maxLevelPractice() : 0) + 1;
}

}  // namespace

// The order matters: the attribute cells and `weaponList` must be filled before InitWeaponModel
// and OnSwitchWepaon, because the first looks up positions in the list and the second refreshes
// the cells.
void PracticeMainPanel::Start() {
    // The camera is kept as well as given to the canvas, since Update casts its press ray from it.
    // If it is not found, Update ignores presses.
    if (km::GameObject* shop = km::GameObject::Find(kCameraShop))
        if (km::Camera* cam = shop->GetComponent<km::Camera>()) mCamera = cam->GetHandleAs<km::Camera>();
    if (km::Canvas* canvas = GetGameObject()->GetComponent<km::Canvas>()) canvas->worldCamera = mCamera;
    if (km::Text* t = curLevel.Get()) t->SetText(std::to_string(NextPracticeLevel()));

    const km::Handle<PracticeMainPanel> me = GetHandleAs<PracticeMainPanel>();
    BindClick(btnEnter, me, &PracticeMainPanel::OnClickEnter);
    BindClick(btnEquip, me, &PracticeMainPanel::OnClickEquip);
    BindClick(btnPurchase, me, &PracticeMainPanel::OnClickPurchase);
    BindClick(btn_Back, me, &PracticeMainPanel::OnClickBack);
    BindClick(btn_DailyGold, me, &PracticeMainPanel::OnClickDailyGold);

    // Cells are stored in child order, and ShowGuide relies on that: the first one supplies the
    // reference cost.
    attributeItemArray.clear();
    if (km::GameObject* cells = pointTrans.Get()) {
        const km::Transform& root = cells->GetTransform();
        for (int i = 0; i < root.GetChildCount(); ++i)
            if (WeaponAttributeItem* cell =
                    root.GetChild(i)->GetGameObject()->GetComponent<WeaponAttributeItem>())
                attributeItemArray.push_back(cell->GetHandleAs<WeaponAttributeItem>());
    }
    SetCoins();

    weaponList.clear();
    for (const corvane::WeaponDefine* row : ThePlayer().GetWeaponList())
        if (row) weaponList.push_back(row->id);
    curWeapon = Row(ThePlayer().GetWeaponInUseCS());
    // OnSwitchWepaon hides `preBtnState` before showing anything, so starting with the lock makes
    // the first switch hide it.
    preBtnState = btnLock;

    InitWeaponModel();
    // Sets the buttons and attribute view for the weapon in use directly, without depending on a
    // page change from the carousel.
    if (curWeapon) OnSwitchWepaon();

    if (km::ClipPlayer* anim = enterAnim.Get()) {
        // With no clip, or one of length 0, no call is scheduled, and the finger first appears
        // when a weapon is equipped.
        const float length = anim->GetClip() ? anim->GetClip()->Length() : 0.0f;
        if (length > 0.0f)
            mCall = corvane::Game::DelayedCall(
                [me] {
                    // The handle is resolved when the call fires, so a hub that is already gone is
                    // simply skipped.
                    PracticeMainPanel* p = me.Get();
                    if (!p) return;
                    // Cleared before ShowGuide because that starts with EndGuide, which would
                    // otherwise cancel the very call that is running.
                    p->mCall = {};
                    p->ShowGuide();
                    ThePlayer().SetGuideState(corvane::data::Guide::None);
                },
                length, this);
    }
    if (km::Button* b = btn_DailyGold.Get())
        b->GetGameObject()->SetActive(CSAdManager::Instance().CanPlayTodayGoldAD());
}

// ---- the carousel ----

void PracticeMainPanel::InitWeaponModel() {
    km::GameObject* point = UnPackTemplates::Instantiate(kWeaponPointPath);
    if (!point) return;
    weaponPoint_ = point->GetHandle();
    km::Transform& t = point->GetTransform();
    const glm::vec3 home = t.GetPosition();
    // The safe-area test comes first, so it also decides in the horizontal version. With a screen
    // 2400 high and a safe area of 2300 the rise is kPointRiseSafeArea; with equal heights it is
    // kPointRise, or nothing in the horizontal version.
    const km::ScreenRect& safe = km::Screen::SafeArea();
    if (safe.height < static_cast<float>(km::Screen::Height()))
        t.SetPosition(home + glm::vec3(0.0f, kPointRiseSafeArea, 0.0f));
    else if (!UIManager::isHorizontalVersion)
        t.SetPosition(home + glm::vec3(0.0f, kPointRise, 0.0f));

    ScrollView3DUtil* scroll = point->GetComponent<ScrollView3DUtil>();
    if (!scroll) return;
    scrollView3D = scroll->GetHandleAs<ScrollView3DUtil>();
    // The page step must equal the spacing used to place the models below, or the pages would
    // drift away from the weapons.
    scroll->SingleItemWidth = clearanceDistance;
    if (km::Transform* left = t.Find("Btn_Left"))
        if (auto* r = left->GetGameObject()->GetComponent<km::SpriteRenderer>())
            btn_left = r->GetHandleAs<km::SpriteRenderer>();
    if (km::Transform* right = t.Find("Btn_Right"))
        if (auto* r = right->GetGameObject()->GetComponent<km::SpriteRenderer>())
            btn_right = r->GetHandleAs<km::SpriteRenderer>();
    // When the scroll names no content object the models hang directly under the weapon point.
    km::GameObject* content = scroll->transContent.Get();
    km::Transform* parent = content ? &content->GetTransform() : &t;

    weaponModelList.clear();
    int placed = 0;
    for (int32_t id : weaponList) {
        const corvane::WeaponDefine* row = Row(id);
        const auto model =
            row ? km::Resources::Load<km::Template>(std::string(kModelFolder) + row->name) : nullptr;
        if (!model) {
            km::Log::Errorf("can not found weapon model{}", id);
            continue;
        }
        km::GameObject* obj = km::Instantiate(*model, parent);
        if (!obj) continue;
        obj->GetTransform().SetLocalScale(
            WeaponExhibitionData::GetModelData(id, ExhibitionModelType::MainPanelExhibition).scale);
        SetTouchRotation(obj, false);
        // With the default spacing of 0.22 the models stand at x = 0, 0.22, 0.44 and so on.
        // `placed` advances only after a model was really created.
        obj->GetTransform().SetLocalPosition({clearanceDistance * static_cast<float>(placed), 0.0f, 0.0f});
        obj->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        weaponModelList.push_back(obj->GetHandle());
        ++placed;
    }

    scroll->SetMaxIndex(static_cast<int>(weaponList.size()));
    const km::Handle<PracticeMainPanel> me = GetHandleAs<PracticeMainPanel>();
    // The scroll sits on the weapon point, an object separate from the hub, so the callback holds
    // a handle and does nothing once the hub is gone.
    scroll->OnPageChange = [me](int index) {
        if (PracticeMainPanel* p = me.Get()) p->OnPageChanged(index);
    };
    // Dimmed until OnPageChanged decides by page.
    SetArrow(btn_left, false);

    const int32_t inUse = ThePlayer().GetWeaponInUseCS();
    const int index = PositionOf(inUse);
    // When the weapon in use is not in the list, the models keep their exhibition scale and height
    // and the carousel is not moved.
    if (index < 0) {
        km::Log::Errorf("can not find this weapon：{}", inUse);
        return;
    }
    // Prepares the state OnPageChanged expects: one raised model and the rest lowered by `offset`.
    // The 0.5 replaces the exhibition scale instead of multiplying it; only the model at `index`
    // keeps its own.
    for (size_t i = 0; i < weaponModelList.size(); ++i) {
        if (static_cast<int>(i) == index) continue;
        if (km::GameObject* m = weaponModelList[i].Get()) {
            km::Transform& mt = m->GetTransform();
            mt.SetLocalScale(glm::vec3(kSmallModel));
            mt.SetLocalPosition(mt.GetLocalPosition() - glm::vec3(0.0f, offset, 0.0f));
        }
    }
    // Last on purpose: the callback is installed and the models are in their start poses, so a
    // page change reported by this jump finds both ready.
    scroll->SetIndex(index);
}

// Returns a zero-based position, or -1 when the weapon is not listed. Callers that add to the
// result must allow for the -1.
int PracticeMainPanel::PositionOf(int32_t weaponId) const {
    for (size_t i = 0; i < weaponList.size(); ++i)
        if (weaponList[i] == weaponId) return static_cast<int>(i);
    return -1;
}

// Update finds the arrows by ray, so the collider is what makes one react to a press, while the
// alpha only shows it. ArrowUsable reads the collider back, so the two should change together
// here.
void PracticeMainPanel::SetArrow(const km::Handle<km::SpriteRenderer>& arrow, bool usable) {
    km::SpriteRenderer* r = arrow.Get();
    if (!r) return;
    if (km::BoxCollider* box = r->GetGameObject()->GetComponent<km::BoxCollider>()) box->SetEnabled(usable);
    r->SetColor({1.0f, 1.0f, 1.0f, usable ? 1.0f : kArrowDimmed});
}

// An arrow hidden by ShowWeaponList counts as unusable even if its collider is still enabled,
// hence the check of the whole hierarchy.
bool PracticeMainPanel::ArrowUsable(const km::Handle<km::SpriteRenderer>& arrow) {
    const km::SpriteRenderer* r = arrow.Get();
    if (!r || !r->GetGameObject()->IsActiveInHierarchy()) return false;
    const km::BoxCollider* box = r->GetGameObject()->GetComponent<km::BoxCollider>();
    return box && box->IsEnabled();
}

// Looks only at the frame in which the button goes down, so holding it steps a single page.
void PracticeMainPanel::Update() {
    if (!km::Input::GetMouseButtonDown(0)) return;
    km::Camera* cam = mCamera.Get();
    ScrollView3DUtil* scroll = scrollView3D.Get();
    if (!cam || !scroll) return;
    const glm::vec2 p = km::Input::MousePosition();
    const km::Ray ray = cam->ScreenPointToRay({p.x, p.y, 0.0f});
    km::PhysicsHit hit;
    if (!km::Physics::Raycast(ray.origin, ray.direction, hit)) return;
    const km::Transform* t = hit.GetTransform();
    if (!t || !t->GetGameObject()) return;
    // Arrows are recognised by object name, so renaming them in the weapon point breaks paging as
    // well as the lookup in InitWeaponModel.
    const std::string& name = t->GetGameObject()->GetName();
    if (name == "Btn_Left")
        scroll->MoveLeft();
    else if (name == "Btn_Right")
        scroll->MoveRight();
}

void PracticeMainPanel::OnPageChanged(int index) {
    // The page comes from the scroll, so it is checked before it indexes `weaponList`. A rejected
    // page leaves `curWeapon`, the arrows and `preIndex` as they were.
    if (index < 0 || index >= static_cast<int>(weaponList.size())) return;
    curWeapon = Row(weaponList[static_cast<size_t>(index)]);
    if (!curWeapon) return;
    if (km::Text* t = curWepaonPrice.Get()) t->SetText(std::to_string(curWeapon->price));
    // With four weapons, page 0 disables only the left arrow and page 3 only the right one. With a
    // single weapon page 0 is both first and last, so both are disabled.
    SetArrow(btn_left, index != 0);
    SetArrow(btn_right, index != static_cast<int>(weaponList.size()) - 1);
    // Must follow the assignment of `curWeapon`, which decides the view.
    OnSwitchWepaon();

    auto model = [this](int i) -> km::GameObject* {
        return i >= 0 && i < static_cast<int>(weaponModelList.size())
                   ? weaponModelList[static_cast<size_t>(i)].Get()
                   : nullptr;
    };
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    // While `preIndex` is -1 no page has been shown yet and InitWeaponModel has already posed the
    // models, so moving them again would apply `offset` twice.
    if (preIndex != -1) {
        if (km::GameObject* before = model(preIndex)) {
            km::Transform& bt = before->GetTransform();
            // The player may have turned the model by touch, so its rotation is reset as it leaves
            // the centre.
            bt.SetLocalRotation(none);
            // Heights change by relative steps, so each lowering needs one matching rise. Going
            // from page 1 to page 2 with an offset of 0.03 lowers model 1 by 0.03 and raises model
            // 2 by 0.03.
            bt.SetLocalPosition(bt.GetLocalPosition() - glm::vec3(0.0f, offset, 0.0f));
            km::Tweens::Scale(before, glm::vec3(kSmallModel), kModelTween);
            SetTouchRotation(before, false);
        }
        if (km::GameObject* now = model(index)) {
            km::Transform& nt = now->GetTransform();
            nt.SetLocalRotation(none);
            nt.SetLocalPosition(nt.GetLocalPosition() + glm::vec3(0.0f, offset, 0.0f));
            km::Tweens::Scale(now, glm::vec3(1.0f), kModelTween);
            SetTouchRotation(now, true);
        }
    } else {
        SetTouchRotation(model(index), true);
    }
    // Set last, because the code above still needs the page being left.
    preIndex = index;
}

// Hides every view first and then shows just the one that fits, so each early return leaves a
// consistent panel. The tests run in order: locked, in use, then buy or equip.
void PracticeMainPanel::OnSwitchWepaon() {
    Show(goBtn, false);
    Show(goProperty, false);
    Show(topRight, false);
    Show(preBtnState, false);
    if (!curWeapon) return;
    if (km::Text* t = weaponName.Get()) t->SetText(curWeapon->name);
    corvane::Player& player = ThePlayer();
    const int p = PositionOf(curWeapon->id);
    // Position 2 needs an order id of at least 3; with a highest order id of 2 the weapon is shown
    // locked.
    if (player.GetMaxOrderId() < p + 1) {
        Show(goBtn, true);
        Show(btnLock, true);
        preBtnState = btnLock;
        return;
    }
    if (player.IsWeaponInUse(curWeapon->id)) {
        Show(goProperty, true);
        Show(topRight, true);
        RefreshAttriState();
        return;
    }
    Show(goBtn, true);
    // Buying is offered only for the weapon being upgraded while it is not yet Own; any other
    // unlocked weapon that is not in use gets the equip button.
    const bool buy = player.IsUpgradeWeapon(curWeapon->id) && player.GetWeaponState() != corvane::data::Own;
    km::Button* b = (buy ? btnPurchase : btnEquip).Get();
    if (b) {
        b->GetGameObject()->SetActive(true);
        // Remembered so that the next switch hides this button; otherwise it would still be active
        // inside `goBtn` when that is shown again.
        preBtnState = b->GetGameObject()->GetHandle();
    }
}

// ---- the buttons ----

void PracticeMainPanel::OnClickEquip() {
    if (!curWeapon) return;
    Show(goBtn, false);
    Show(goProperty, true);
    // Must come before ChangeGuide, since ShowGuide reads the weapon in use from the player to
    // pick its target.
    ThePlayer().SetWeaponInUse(curWeapon->id);
    ChangeGuide();
    RefreshAttriState();
}

// The dollars, the Own state and the label are settled before the purchase panel opens. A missing
// panel template does not undo the purchase: the weapon is still equipped and only the return
// value is null.
OnShopBuy* PracticeMainPanel::OnClickPurchase() {
    if (!curWeapon) return nullptr;
    corvane::Player& player = ThePlayer();
    // Having exactly the price is enough: 500 dollars buy a weapon costing 500 and leave 0.
    if (player.dollars() < curWeapon->price) return nullptr;
    player.SetDollars(player.dollars() - curWeapon->price);
    player.SetWeaponState(corvane::data::Own);
    SetCoins();
    OnShopBuy* bought = nullptr;
    // The horizontal flag selects the constant named kPortraitPath, here and in the other panel
    // openers, so go by the flag and not by the name.
    const char* path = UIManager::isHorizontalVersion ? OnShopBuy::kPortraitPath : OnShopBuy::kPath;
    if (km::GameObject* obj = UnPackTemplates::Instantiate(path)) {
        bought = obj->GetComponent<OnShopBuy>();
        if (bought) bought->OnInit(this, curWeapon);
    }
    // Hiding the arrows before equipping matters to the guide: OnClickEquip shows the finger
    // again, and ArrowUsable then rejects the hidden right arrow.
    ShowWeaponList(false);
    OnClickEquip();
    return bought;
}

void PracticeMainPanel::OnClickEnter() {
    // Ended before the broadcast, so listeners run with no finger and no pending guide call.
    EndGuide();
    km::Messenger::Broadcast<int32_t>("ENTER_LEVEL_CS", NextPracticeLevel());
}

void PracticeMainPanel::OnClickBack() {
    // The menu root is created before "ready" is sent, so it already exists when the notification
    // is handled.
    km::GameObject* root = UnPackTemplates::Instantiate(std::string(ResourcePaths::GameRootNew));
    OrvexFacade::Instance().SendNotification("ready");
    if (GameBGView* bg = root ? root->GetComponentInChildren<GameBGView>() : nullptr) bg->PlayAni();
    // The weapon point was created without the hub as its parent, so destroying the hub would
    // leave it behind.
    if (km::GameObject* point = weaponPoint_.Get()) km::GameObject::Destroy(point);
    km::GameObject::Destroy(GetGameObject());
}

// ---- the cells ----

void PracticeMainPanel::RefreshAttriState() {
    for (const auto& h : attributeItemArray)
        if (WeaponAttributeItem* cell = h.Get()) {
            cell->SetAttributeState(curWeapon);
            cell->RefreshTipState();
        }
    // The ad offer goes on only with a weapon selected and a rewarded ad loaded. Initialisation is
    // tested first, so the loaded check is not reached before the ads are ready.
    if (!curWeapon || !AdManager::IsInitialized() || !AdManager::HasLoadedRewardedAd()) return;
    if (!ThePlayer().IsUpgradeWeapon(curWeapon->id) || !CSAdManager::Instance().CanPlayUpgradeAD() ||
        !UIManager::upgradeAdEnable)
        return;
    // A roll of 70 still goes on and 71 stops, so the offer is not considered on every refresh.
    if (km::Random::Global().Range(1, 101) > 70) return;
    for (const auto& h : attributeItemArray)
        if (WeaponAttributeItem* cell = h.Get()) cell->OnSetAdState(false);
    // The offer would go to a random cell the player cannot afford to upgrade; no cell qualifies.
}

// ---- the guide ----

void PracticeMainPanel::ShowGuide() {
    // Removes an earlier finger and any pending call first, which keeps it to one finger however
    // often this is called.
    EndGuide();
    if (!fingerGuide) return;
    corvane::Player& player = ThePlayer();
    km::Transform* parent = nullptr;
    float xScale = 1.0f;
    // The enter button is the default parent; the branches below replace it only when they find a
    // better target.
    if (km::Button* enter = btnEnter.Get()) parent = &enter->GetTransform();
    const int32_t inUse = player.GetWeaponInUseCS();
    if (player.IsUpgradeWeapon(inUse)) {
        // From the last cell to the first: the first cell's cost is the reference, and the
        // lowest-index cell with a positive cost not above it is the target. Every cost is 0, so
        // no cell is chosen and the finger stays at the enter button.
        int target = -1;
        // A missing first cell gives a reference of 0, and since a target needs a positive cost no
        // greater than the reference, none can then be chosen.
        const int32_t reference = attributeItemArray.empty() || !attributeItemArray.front().Get()
                                      ? 0
                                      : attributeItemArray.front().Get()->GetCostGoldNumber();
        for (int i = static_cast<int>(attributeItemArray.size()) - 1; i >= 0; --i) {
            WeaponAttributeItem* cell = attributeItemArray[static_cast<size_t>(i)].Get();
            const int32_t cost = cell ? cell->GetCostGoldNumber() : 0;
            if (cost > 0 && cost <= reference) target = i;
        }
        if (target >= 0)
            if (km::Button* up = attributeItemArray[static_cast<size_t>(target)].Get()->btnUpgrade.Get())
                parent = &up->GetTransform();
    } else if (ArrowUsable(btn_right)) {
        // If the weapon in use is not listed, PositionOf gives -1 and `next` becomes 0, which the
        // test below rejects. The last weapon fails the upper bound instead.
        const int next = PositionOf(inUse) + 1;
        if (next > 0 && next < static_cast<int>(weaponList.size())) {
            const corvane::WeaponDefine* row = Row(weaponList[static_cast<size_t>(next)]);
            if (row && row->price <= player.dollars()) {
                if (km::GameObject* prop = goProperty.Get()) parent = &prop->GetTransform();
                xScale = -1.0f;
            }
        }
    }
    km::GameObject* finger = km::Instantiate(*fingerGuide, parent);
    if (!finger) return;
    // The position is local, so the finger sits at the origin of the chosen parent and follows it.
    finger->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    finger->GetTransform().SetLocalScale({xScale, 1.0f, 1.0f});
    mFinger = finger->GetHandle();
}

// Can be called with no finger and no pending call. Both handles are cleared, so a second call
// finds nothing left to remove.
void PracticeMainPanel::EndGuide() {
    corvane::Game::CancelCall(mCall);
    mCall = {};
    if (km::GameObject* f = mFinger.Get()) km::GameObject::Destroy(f);
    mFinger = {};
}

void PracticeMainPanel::ChangeGuide() {
    EndGuide();
    ShowGuide();
}

// Cancels the delayed guide call, so it does not remain scheduled after the hub has gone.
void PracticeMainPanel::OnDestroy() {
    corvane::Game::CancelCall(mCall);
}

// ---- the offers ----

void PracticeMainPanel::SetCoins() {
    if (km::Text* t = coins.Get()) t->SetText(Global::CurrencyScaleConversion(ThePlayer().dollars()));
}

// Toggles only the arrows and models, not the weapon point itself. Showing them again keeps the
// collider and alpha that SetArrow last gave each arrow.
void PracticeMainPanel::ShowWeaponList(bool flag) {
    for (const auto& arrow : {btn_left, btn_right})
        if (km::SpriteRenderer* r = arrow.Get()) r->GetGameObject()->SetActive(flag);
    for (const auto& m : weaponModelList)
        Show(m, flag);
}

void PracticeMainPanel::HideDailyGold() {
    if (km::Button* b = btn_DailyGold.Get()) b->GetGameObject()->SetActive(false);
    // Only the layout that is not horizontal moves the enter button to x = 0 once the daily-gold
    // button has gone.
    if (UIManager::isHorizontalVersion) return;
    if (km::Button* enter = btnEnter.Get())
        if (km::RectTransform* r = km::GetRectTransform(enter->GetGameObject()))
            r->SetAnchoredPositionX(0.0f);
}

DailyGoldAdController* PracticeMainPanel::OnClickDailyGold() {
    const char* path =
        UIManager::isHorizontalVersion ? DailyGoldAdController::kPortraitPath : DailyGoldAdController::kPath;
    km::GameObject* obj = UnPackTemplates::Instantiate(path);
    DailyGoldAdController* panel = obj ? obj->GetComponent<DailyGoldAdController>() : nullptr;
    if (!panel) {
        // An object without the expected component is destroyed, so a failed opening leaves
        // nothing in the scene.
        if (obj) km::GameObject::Destroy(obj);
        km::Log::Errorf("PracticeMainPanel: {} has no DailyGoldAdController", path);
        return nullptr;
    }
    if (km::GameObject* parent = dailyParent.Get())
        obj->GetTransform().SetParent(&parent->GetTransform(), false);
    // Done after the parenting, because these values are relative to the parent. Zero offset and
    // zero size delta make the panel match the rectangle given by its anchors.
    if (km::RectTransform* rect = km::GetRectTransform(obj)) {
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
    }
    panel->Show(this);
    return panel;
}

IapUIController* PracticeMainPanel::OnClickShopBtn() {
    const char* path =
        UIManager::isHorizontalVersion ? IapUIController::kPortraitPath : IapUIController::kPath;
    km::GameObject* obj = UnPackTemplates::Instantiate(path);
    IapUIController* store = obj ? obj->GetComponent<IapUIController>() : nullptr;
    if (!store) {
        if (obj) km::GameObject::Destroy(obj);
        km::Log::Errorf("PracticeMainPanel: {} has no IapUIController", path);
        return nullptr;
    }
    store->Show(this);
    return store;
}

// Two conditions must hold: the shop may be shown and IsIapOver is false. Nothing here watches for
// changes, so it has to be called again when either may have changed.
void PracticeMainPanel::CheckShopBtn() {
    if (km::Button* b = btn_Shop.Get())
        b->GetGameObject()->SetActive(CSAdManager::Instance().CanShowShop() &&
                                      !CSAdManager::Instance().IsIapOver());
}

// ---- the upgrade steps ----

void PracticeMainPanel::OnWeaponUpgradeComplete() {
    if (attributeItemArray.empty() || !curWeapon) return;
    const int p = PositionOf(ThePlayer().UpgradeingWeapon());
    // An unlisted weapon gives -1, which would otherwise become order id 1.
    if (p < 0) return;
    ThePlayer().SetCurUpgradeWeapon(p + 2);
}

// `goFx_2` only proves that the effect can be loaded; the effect itself is played by path. A
// failed load leaves it null, so the next call tries again.
void PracticeMainPanel::OnUpgradeComPlete() {
    if (!goFx_2) goFx_2 = km::Resources::Load<km::Template>(kUpgradeFxPath);
    if (!goFx_2) return;
    const float rise = UIManager::isHorizontalVersion ? 0.0f : kUpgradeFxRise;
    tarvo::Utils::PlayEffectWithName(kUpgradeFxPath, glm::vec3(0.0f, rise, 0.0f), 0.0f);
}

// Binds names to members, so a renamed member needs its entry here changed too. `btn_left`,
// `btn_right`, `mCamera` and `scrollView3D` are absent because Start and InitWeaponModel look them
// up at run time.
KM_COMPONENT(
    PracticeMainPanel, "PracticeMainPanel", km::Field("btnPurchase", &PracticeMainPanel::btnPurchase),
    km::Field("btnEquip", &PracticeMainPanel::btnEquip), km::Field("btnEnter", &PracticeMainPanel::btnEnter),
    km::Field("btnLock", &PracticeMainPanel::btnLock), km::Field("goBtn", &PracticeMainPanel::goBtn),
    km::Field("goProperty", &PracticeMainPanel::goProperty), km::Field("coins", &PracticeMainPanel::coins),
    km::Field("pointTrans", &PracticeMainPanel::pointTrans),
    km::Field("clearanceDistance", &PracticeMainPanel::clearanceDistance),
    km::Field("mCanvas", &PracticeMainPanel::mCanvas),
    km::Field("weaponName", &PracticeMainPanel::weaponName),
    km::Field("curLevel", &PracticeMainPanel::curLevel), km::Field("btn_Back", &PracticeMainPanel::btn_Back),
    km::Field("curWepaonPrice", &PracticeMainPanel::curWepaonPrice),
    km::Field("offset", &PracticeMainPanel::offset), km::Field("goFx_1", &PracticeMainPanel::goFx_1),
    km::Field("fingerGuide", &PracticeMainPanel::fingerGuide),
    km::Field("enterAnim", &PracticeMainPanel::enterAnim),
    km::Field("btn_DailyGold", &PracticeMainPanel::btn_DailyGold),
    km::Field("dailyParent", &PracticeMainPanel::dailyParent),
    km::Field("topRight", &PracticeMainPanel::topRight), km::Field("btn_Shop", &PracticeMainPanel::btn_Shop),
    km::Op("SetCoins", &PracticeMainPanel::SetCoins),
    km::Op("HideDailyGold", &PracticeMainPanel::HideDailyGold),
    km::Op("ChangeGuide", &PracticeMainPanel::ChangeGuide));

/*
 * Runs the pages of unlocked weapons and the purchase made from them. The owner fills weaponID and
 * dicWeaponModel first; then Init wires the buttons and the carousel, and PlayEnterAni reveals the
 * models. From then on the carousel reports each page change to OnPageChange, which refills the
 * page through FillPage, and FillPage leaves the shown row in currWeapon for OnPurchaseButton. The
 * active state of go_Arrow is shared state too: FillPage sets it, and the purchase button reads it
 * to choose between closing and buying.
 */
#include "weapons/unlock/WeaponUnlockInfo3D.h"

#include <algorithm>
#include <string>

#include "battle/screens/WinOrLosePanel.h"
#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/CurrencyType.h"
#include "frame/input/TouchHelp.h"
#include "frame/sound/SoundManager.h"
#include "services/bridge/GMSExt.h"
#include "ui/list/ScrollView3DUtil.h"
#include "weapons/WeaponRules.h"
#include "weapons/backpack/PurchaseSuccess.h"

namespace {

void Show(const km::Handle<km::GameObject>& obj, bool on) {
    if (km::GameObject* o = obj.Get()) o->SetActive(on);
}

// The lit mark of a dot is its first child; a dot without children has none and is passed over.
km::GameObject* Light(const km::Handle<km::GameObject>& dot) {
    km::GameObject* d = dot.Get();
    if (!d || d->GetTransform().GetChildCount() == 0) return nullptr;
    return d->GetTransform().GetChild(0)->GetGameObject();
}

}  // namespace

// Meant to run once per view, after weaponID is filled: a second call would add the dots and click
// handlers again.
void WeaponUnlockInfo3D::Init(ScrollView3DUtil* carousel) {
    if (!carousel) return;
    const corvane::Player& player = corvane::Player::instance();
    currCoins = player.dollars();
    currdiamons = player.diamonds();
    // The callbacks hold handles instead of pointers, so one that fires after its target is
    // destroyed finds null and does nothing.
    const km::Handle<WeaponUnlockInfo3D> me = GetHandleAs<WeaponUnlockInfo3D>();
    if (km::Button* b = btnPurchase.Get())
        b->OnClick().Add([me] {
            if (WeaponUnlockInfo3D* p = me.Get()) p->OnPurchaseButton();
        });
    scrollView3D = carousel->GetHandleAs<ScrollView3DUtil>();
    carousel->SetMaxIndex(static_cast<int>(weaponID.size()));
    carousel->OnPageChange = [me](int index) {
        if (WeaponUnlockInfo3D* p = me.Get()) p->OnPageChange(index);
    };
    const km::Handle<ScrollView3DUtil> c = scrollView3D;
    if (km::Button* b = btn_left.Get())
        b->OnClick().Add([c] {
            if (ScrollView3DUtil* s = c.Get()) s->MoveLeft();
        });
    if (km::Button* b = btn_right.Get())
        b->OnClick().Add([c] {
            if (ScrollView3DUtil* s = c.Get()) s->MoveRight();
        });
    km::GameObject* dotTemplate = point.Get();
    km::GameObject* dots = pointParent.Get();
    if (dotTemplate && dots) {
        for (size_t i = 0; i < weaponID.size(); ++i) {
            km::GameObject* dot = km::Instantiate(*dotTemplate, &dots->GetTransform());
            dot->SetActive(true);
            dot->GetTransform().SetLocalScale(glm::vec3(1.0f));
            points.push_back(dot->GetHandle());
        }
    }
    // No page change has happened yet, so the first dot is lit here by hand.
    if (!points.empty())
        if (km::GameObject* light = Light(points.front())) light->SetActive(true);
    SetArrow(btn_left, btn_img_left, false);
    if (weaponID.size() <= 1) {
        Show(pointParent, false);
        for (const km::Handle<km::Button>& b : {btn_left, btn_right})
            if (km::Button* button = b.Get()) button->GetGameObject()->SetActive(false);
    }
    // FillPage is called directly, not OnPageChange, so the first model cannot be turned until
    // PlayEnterAni allows it.
    FillPage(0);
}

void WeaponUnlockInfo3D::FillPage(int32_t index) {
    if (weaponID.empty()) {
        km::Log::Errorf("Unlock information error");
        return;
    }
    if (index < 0 || index >= static_cast<int32_t>(weaponID.size())) return;
    // All three groups are hidden first, so nothing of the previous page stays and the cases below
    // only switch on what they need.
    Show(go_Arrow, false);
    Show(go_Price, false);
    Show(go_Ad, false);
    const corvane::WeaponDefine* row = WeaponRules::Row(weaponID[static_cast<size_t>(index)]);
    if (!row) return;
    // This copy is the row OnPurchaseButton buys, so it has to change together with the page
    // shown.
    currWeapon = *row;
    if (km::Text* t = weaponName.Get()) t->SetText(row->name);
    switch (static_cast<CurrencyType>(row->currentcyType)) {
        case CurrencyType::RewardAdView:
            Show(go_Arrow, true);
            // The count is capped at the price: 12 views against a price of 10 read "10/10", and 4
            // views read "4/10".
            if (km::Text* t = ad_text.Get())
                t->SetText(std::to_string(std::min(corvane::Player::instance().rewardAdViews(), row->price)) +
                           "/" + std::to_string(row->price));
            Show(go_Ad, true);
            break;
        case CurrencyType::Dollar:
        case CurrencyType::Diamond: {
            const bool dollar = row->currentcyType == static_cast<int32_t>(CurrencyType::Dollar);
            // The comparison uses the amounts held by the view, which purchases lower, so later
            // pages take earlier spending into account. With 500 held, a price of 499 shows the
            // price and 500 shows the arrow.
            if (row->price < (dollar ? currCoins : currdiamons)) {
                Show(go_Price, true);
                if (km::Image* icon = currencyImg.Get()) icon->SetSprite(dollar ? coins : diamonds);
                if (km::Text* t = price.Get()) t->SetText(std::to_string(row->price));
            } else {
                Show(go_Arrow, true);
            }
            break;
        }
        default:
            // The legacy coin currency cannot be paid here: the button closes.
            Show(go_Arrow, true);
            break;
    }
    if (km::Image* icon = currencyImg.Get()) icon->SetNativeSize();
}

void WeaponUnlockInfo3D::SetModelRotate(int32_t index, bool canRotate) {
    // A page may have no model, so the map is searched with find, which does not insert an empty
    // entry as operator[] would.
    const auto it = dicWeaponModel.find(index);
    km::GameObject* model = it == dicWeaponModel.end() ? nullptr : it->second.Get();
    if (!model) return;
    if (TouchHelp* touch = model->GetComponent<TouchHelp>()) touch->canRotate = canRotate;
    if (!canRotate) model->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Sets the picture's whole colour, so any tint it had becomes white and only the alpha tells on
// from off.
void WeaponUnlockInfo3D::SetArrow(const km::Handle<km::Button>& button, const km::Handle<km::Image>& image,
                                  bool on) {
    if (km::Button* b = button.Get()) b->interactable = on;
    if (km::Image* i = image.Get()) i->color = glm::vec4(1.0f, 1.0f, 1.0f, on ? 1.0f : kOffAlpha);
}

void WeaponUnlockInfo3D::OnPageChange(int32_t index) {
    FillPage(index);
    // The old model is switched off before the new one is switched on, so a change to the same
    // index still ends with the model able to turn.
    SetModelRotate(preWeaponIndex, false);
    SetModelRotate(index, true);
    preWeaponIndex = index;
    // Both arrows go on first and the ends then switch theirs off. With three pages, index 0 turns
    // off the left, 2 the right and 1 neither; with a single page both go off.
    SetArrow(btn_left, btn_img_left, true);
    SetArrow(btn_right, btn_img_right, true);
    if (index == 0) SetArrow(btn_left, btn_img_left, false);
    if (index == static_cast<int32_t>(weaponID.size()) - 1) SetArrow(btn_right, btn_img_right, false);
    for (size_t i = 0; i < points.size(); ++i)
        if (km::GameObject* light = Light(points[i])) light->SetActive(static_cast<int32_t>(i) == index);
}

void WeaponUnlockInfo3D::OnPurchaseButton() {
    km::GameObject* arrow = go_Arrow.Get();
    // The visible arrow is what makes this button a close button. Destroying the parent takes this
    // view with it, so nothing may follow but the return.
    if (arrow && arrow->IsActiveSelf()) {
        if (km::Transform* parent = GetTransform().GetParent())
            km::GameObject::Destroy(parent->GetGameObject());
        return;
    }
    // A copy keeps the price and id of one row for the whole purchase, whatever the calls below do
    // to currWeapon.
    const corvane::WeaponDefine row = currWeapon;
    corvane::Player& player = corvane::Player::instance();
    const auto currency = static_cast<CurrencyType>(row.currentcyType);
    if (currency != CurrencyType::Dollar && currency != CurrencyType::Diamond) return;
    const bool dollar = currency == CurrencyType::Dollar;
    // The record may hold more (a credit made meanwhile) or less than the page read at its start.
    const int32_t balance = dollar ? player.dollars() : player.diamonds();
    if (balance < row.price) {
        WeaponRules::ShowShortageTip(NoEnoughCoin, currency);
        return;
    }
    // The held amount and the record are lowered separately. If the view read 1000, the record has
    // since grown to 1200 and the price is 300, the view keeps 700 and the record becomes 900.
    if (dollar) {
        currCoins -= row.price;
        player.SetDollars(balance - row.price);
    } else {
        currdiamons -= row.price;
        player.SetDiamonds(balance - row.price);
    }
    player.SetWeaponOwn(row.id);
    OnPurchaseSuccess(row);
    // The end screen is refreshed last, when the new balance is already in the record.
    if (WinOrLosePanel* under = winorlose.Get()) under->SetCurrency();
}

// Passes the gain screen a handle to this view and a close callback, which brings the carousel
// back through CloseGainScreen after it is hidden here by way of the end screen.
void WeaponUnlockInfo3D::OnPurchaseSuccess(const corvane::WeaponDefine& row) {
    const km::Handle<WeaponUnlockInfo3D> me = GetHandleAs<WeaponUnlockInfo3D>();
    if (PurchaseSuccess* gain = WeaponRules::OpenGainScreen(row, WeaponUnlockType::Normal, [me] {
            if (WeaponUnlockInfo3D* p = me.Get()) p->CloseGainScreen();
        })) {
        gain->isWinPanel = true;
        gain->weaponUnlock = me;
    }
    if (WinOrLosePanel* under = winorlose.Get()) under->SetScrollViewActive(false);
    GMSExt::LogWeaponPurchase(row.id);
}

void WeaponUnlockInfo3D::CloseGainScreen() {
    if (ScrollView3DUtil* s = scrollView3D.Get()) s->GetGameObject()->SetActive(true);
}

// Raises the end screen's flag that OnDestroy lowers again.
void WeaponUnlockInfo3D::OnUnlockWeapon() {
    if (WinOrLosePanel* under = winorlose.Get()) under->isUnlockWeapon = true;
}

// Without a clip player the length stays 0 and the models are still revealed, only without the
// wait.
void WeaponUnlockInfo3D::PlayEnterAni() {
    float length = 0.0f;
    if (km::ClipPlayer* a = ani.Get()) {
        a->Play(kEnterAni);
        length = a->GetStateLength(kEnterAni);
    }
    const km::Handle<WeaponUnlockInfo3D> me = GetHandleAs<WeaponUnlockInfo3D>();
    corvane::Game::DelayedCall(
        [me] {
            WeaponUnlockInfo3D* p = me.Get();
            if (!p) return;
            for (const auto& [index, handle] : p->dicWeaponModel) {
                km::GameObject* model = handle.Get();
                if (!model) continue;
                // The scale is set to 0 before the model is activated, so it is not seen at full
                // size before the pop starts.
                model->GetTransform().SetLocalScale(glm::vec3(0.0f));
                model->SetActive(true);
                km::Tweens::Scale(model, glm::vec3(1.0f), kModelPopSeconds);
            }
            // The index is read when the delay ends, so a page change during the entry clip lets
            // the model of the page now shown turn, not that of the first page.
            p->SetModelRotate(p->preWeaponIndex, true);
        },
        length, this);
}

void WeaponUnlockInfo3D::OnDestroy() {
    Show(weaponBg, false);
    if (WinOrLosePanel* under = winorlose.Get()) under->isUnlockWeapon = false;
    // The carousel is a separate object that can outlive this view, so its callback is taken off
    // here.
    if (ScrollView3DUtil* s = scrollView3D.Get()) s->OnPageChange = nullptr;
}

// The ids, the model map, the dots and the carousel handle are not listed, as they are filled at
// run time by the owner and Init.
KM_COMPONENT(WeaponUnlockInfo3D, "WeaponUnlockInfo3D",
             km::Field("weaponName", &WeaponUnlockInfo3D::weaponName),
             km::Field("btn_left", &WeaponUnlockInfo3D::btn_left),
             km::Field("btn_right", &WeaponUnlockInfo3D::btn_right),
             km::Field("btn_img_left", &WeaponUnlockInfo3D::btn_img_left),
             km::Field("btn_img_right", &WeaponUnlockInfo3D::btn_img_right),
             km::Field("currencyImg", &WeaponUnlockInfo3D::currencyImg),
             km::Field("coins", &WeaponUnlockInfo3D::coins),
             km::Field("diamonds", &WeaponUnlockInfo3D::diamonds), km::Field("ads", &WeaponUnlockInfo3D::ads),
             km::Field("price", &WeaponUnlockInfo3D::price),
             km::Field("pointParent", &WeaponUnlockInfo3D::pointParent),
             km::Field("point", &WeaponUnlockInfo3D::point),
             km::Field("btnPurchase", &WeaponUnlockInfo3D::btnPurchase),
             km::Field("go_Arrow", &WeaponUnlockInfo3D::go_Arrow),
             km::Field("go_Price", &WeaponUnlockInfo3D::go_Price),
             km::Field("winorlose", &WeaponUnlockInfo3D::winorlose),
             km::Field("ani", &WeaponUnlockInfo3D::ani), km::Field("weaponBg", &WeaponUnlockInfo3D::weaponBg),
             km::Field("go_Ad", &WeaponUnlockInfo3D::go_Ad),
             km::Field("ad_text", &WeaponUnlockInfo3D::ad_text));

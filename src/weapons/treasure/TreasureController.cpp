/*
 * Runs the folding treasure panel: it decides whether the panel appears at all, hands the current
 * prize to its boxes and answers their tip requests. Start collapses the boxes, then
 * RefreshBoxInfo copies the prize row and lets each box compute its state, and RefreshRedSign sums
 * those states up in one dot. After that, OnClickOpenBtn only toggles visibility and sizes. A box
 * that cannot be opened reaches ShowGunTip through a broadcast rather than a direct call, and the
 * tip draws on the prize copy kept here.
 */
#include "weapons/treasure/TreasureController.h"

#include <string>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Format.h"
#include "engine/events/Messenger.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteAsset.h"
#include "frame/core/Core.h"
#include "frame/res/ResourcePaths.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "menu/GameView.h"
#include "modes/dungeon/DungonAwardPictures.h"
#include "services/ads/ContrastTest.h"
#include "weapons/treasure/TreaseureManager.h"
#include "weapons/treasure/TreasureBoxCtrl.h"

namespace {

void Show(const km::Handle<km::GameObject>& obj, bool shown) {
    if (km::GameObject* o = obj.Get()) o->SetActive(shown);
}

// Gives 0 when the data core or the player proxy is not there, which is below `unLockLevel`, so
// the panel then stays hidden.
int32_t MaxLevel() {
    Qel::Data::PlayerProxy* p =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return p ? p->maxlevel() : 0;
}

}  // namespace

// Subscribes here rather than in Start, which returns early when the panel is locked. The
// subscription is kept in a member, and the listener holds a handle, so a broadcast after the
// panel is gone finds null and is dropped.
void TreasureController::Awake() {
    km::Messenger::MarkAsPermanent(TreasureBoxCtrl::kShowGunTip);
    const km::Handle<TreasureController> me = GetHandleAs<TreasureController>();
    tipListener_ = km::Subscription(km::Messenger::AddListener<int32_t, int32_t, glm::vec3>(
        TreasureBoxCtrl::kShowGunTip, [me](int32_t id, int32_t count, glm::vec3 pos) {
            if (TreasureController* c = me.Get()) c->ShowGunTip(id, count, pos);
        }));
}

// Null stands both for an index past the end of `boxArray` and for an empty handle, so callers
// need a single check.
TreasureBoxCtrl* TreasureController::Box(size_t i) const {
    return i < boxArray.size() ? boxArray[i].Get() : nullptr;
}

void TreasureController::Start() {
    // The level gate is inclusive: a best level of 10 shows the panel and 9 hides it. The early
    // return also leaves the button unbound and the boxes unfilled.
    if (!ContrastTest::openTreasureBox() || MaxLevel() < unLockLevel) {
        GetGameObject()->SetActive(false);
        return;
    }
    const km::Handle<TreasureController> me = GetHandleAs<TreasureController>();
    if (km::Button* b = openBtn.Get()) {
        b->OnClick().Add([me] {
            if (TreasureController* c = me.Get()) c->OnClickOpenBtn();
        });
        if (auto* r = b->GetGameObject()->GetComponent<km::RectTransform>())
            mBtnRectTran = r->GetHandleAs<km::RectTransform>();
    }
    // The collapsed layout treats the boxes by position, the first two vanishing and the third
    // losing just its bar, so it is applied only when exactly three are wired. It comes before
    // RefreshBoxInfo because InitData reads the `openState` set here.
    if (boxArray.size() == 3) {
        if (TreasureBoxCtrl* b = Box(0)) b->Hide(true);
        if (TreasureBoxCtrl* b = Box(1)) b->Hide(true);
        if (TreasureBoxCtrl* b = Box(2)) b->HideBar(true);
    }
    if (km::GameObject* tip = gunTips.Get()) {
        // The tip's own x is remembered once, since ShowGunTip later combines it with the y of
        // whichever box was clicked.
        mTipX = tip->GetTransform().GetLocalPosition().x;
        tip->SetActive(false);
    }
    Show(arrowDown, true);
    Show(arrowUp, false);
    RefreshBoxInfo();
    // Needs the box states that RefreshBoxInfo has just produced; called earlier, it would see the
    // default NoObtain everywhere.
    RefreshRedSign();
}

void TreasureController::RefreshBoxInfo() {
    TreaseureManager& m = TreaseureManager::Instance();
    // Init comes before the prize and the counts are read, here and again inside each box's
    // InitData, which takes its totals from the same manager.
    m.Init();
    const corvane::TreasureBoxDefine* first = m.GetFirstTreasure();
    // A copy is kept, not the manager's pointer, so ShowGunTip can use the row long after this
    // call. With no prize the copy is emptied and the whole panel goes away.
    boxData = first ? std::optional<corvane::TreasureBoxDefine>(*first) : std::nullopt;
    if (!boxData) {
        GetGameObject()->SetActive(false);
        return;
    }
    for (size_t i = 0; i < boxArray.size(); ++i)
        if (TreasureBoxCtrl* b = Box(i)) b->InitData(&*boxData, gv.Get());
    const bool crowns = boxData->exchangeType == static_cast<int>(Global::TreasureExchangeType::Crown);
    Show(crownIcon, crowns);
    Show(starIcon, !crowns);
    // The total is set against the last box's threshold, so with 45 stars and `exchangeCount3` at
    // 120 the text reads "45/120", whichever box is next.
    if (km::Text* t = allNumber.Get())
        t->SetText(km::Format("{0}/{1}", crowns ? m.CurCrownCount : m.CurStarCount, boxData->exchangeCount3));
}

// One claimable box is enough to light the dot. It stands in for the boxes' own dots while the
// panel is collapsed, which is why OnClickOpenBtn hides it on expanding.
void TreasureController::RefreshRedSign() {
    bool any = false;
    for (size_t i = 0; i < boxArray.size(); ++i)
        if (TreasureBoxCtrl* b = Box(i))
            any = any || b->BoxObtainState() == TreasureBoxCtrl::ObtainState::CanObtain;
    Show(redSign, any);
}

void TreasureController::OnClickOpenBtn() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
    mIsOpen = !mIsOpen;
    const bool open = mIsOpen;
    // Height and button position have to change together: expanding adds 270 to the height (240 to
    // 510) and takes 270 from the button's y (-170 to -440). Changing one pair of constants alone
    // would pull the button away from the panel.
    if (km::RectTransform* bg = BgTran.Get()) bg->SetSizeDelta({80.0f, open ? openHeight : closeHeight});
    if (km::RectTransform* r = mBtnRectTran.Get())
        r->SetAnchoredPosition({0.0f, open ? openBtnHeight : closeBtnHeight});
    Show(arrowDown, !open);
    Show(arrowUp, open);
    if (TreasureBoxCtrl* b = Box(0)) b->Hide(!open);
    if (TreasureBoxCtrl* b = Box(1)) b->Hide(!open);
    if (TreasureBoxCtrl* b = Box(2)) b->HideBar(!open);
    if (open) {
        Show(redSign, false);
    } else {
        // The tip is placed beside a box, and boxes 1 and 2 disappear on collapsing, so it is
        // closed as well.
        Show(gunTips, false);
        RefreshRedSign();
    }
}

// The prize id in the message is ignored, because all boxes were filled from the same `boxData`;
// the fragment count and the height are what differ from box to box.
void TreasureController::ShowGunTip(int32_t /*gunID*/, int32_t fragmentCount, glm::vec3 pos) {
    km::GameObject* tip = gunTips.Get();
    if (!tip) return;
    tip->SetActive(true);
    tip->GetTransform().SetLocalPosition({mTipX, pos.y, 0.0f});
    if (km::Text* t = fragmentNum.Get()) t->SetText(km::Format("+{0}", fragmentCount));
    // Badges are cleared before any early return, so one from an earlier tip cannot linger; a mate
    // prize shows none at all.
    for (const auto& badge : gunLevels)
        Show(badge, false);
    if (!boxData) return;
    km::Image* icon = gunIcon.Get();
    if (!icon) return;
    km::Transform& t = icon->GetGameObject()->GetTransform();
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (boxData->treasureDropType != static_cast<int>(Global::TreasureDropType::WeaponFragment)) {
        const auto* row = tables ? tables->GetMateEquipmentByID(boxData->gunID) : nullptr;
        const auto atlas = km::Resources::Load<km::AtlasAsset>(std::string(ResourcePaths::MateIconAtlas));
        if (row && atlas)
            icon->SetSprite(km::AssetPayload<km::Sprite>::From(atlas->GetSprite(row->iconName)));
        // The two kinds of prize share one icon, so each branch sets both rotation and scale to
        // undo what the other may have left. The quaternion takes w first, so this is no rotation.
        t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t.SetLocalScale(glm::vec3(0.5f));
    } else {
        DungonAwardPictures::SetWeaponPicture(gunIcon, boxData->gunID);
        const auto* row = tables ? tables->GetWeaponByid(boxData->gunID) : nullptr;
        // The grade is a direct index into `gunLevels`: grade 2 lights the third badge. A grade
        // outside the list shows no badge.
        if (row && row->grade >= 0 && static_cast<size_t>(row->grade) < gunLevels.size())
            Show(gunLevels[static_cast<size_t>(row->grade)], true);
        // glm builds this quaternion from Euler angles in radians, hence the conversion of the 40
        // degree tilt.
        t.SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, -40.0f))));
        t.SetLocalScale(glm::vec3(0.2f));
    }
    // Comes after the sprite has been chosen, since the native size is taken from the picture in
    // place.
    icon->SetNativeSize();
}

KM_COMPONENT(TreasureController, "TreasureController", km::Field("starIcon", &TreasureController::starIcon),
             km::Field("crownIcon", &TreasureController::crownIcon),
             km::Field("allNumber", &TreasureController::allNumber),
             km::Field("openBtn", &TreasureController::openBtn),
             km::Field("gunTips", &TreasureController::gunTips),
             km::Field("arrowUp", &TreasureController::arrowUp),
             km::Field("arrowDown", &TreasureController::arrowDown),
             km::Field("BgTran", &TreasureController::BgTran),
             km::Field("boxArray", &TreasureController::boxArray),
             km::Field("gunLevels", &TreasureController::gunLevels),
             km::Field("gunIcon", &TreasureController::gunIcon),
             km::Field("fragmentNum", &TreasureController::fragmentNum),
             km::Field("redSign", &TreasureController::redSign), km::Field("gv", &TreasureController::gv),
             km::Op("OnClickOpenBtn", &TreasureController::OnClickOpenBtn));

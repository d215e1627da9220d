/*
 * Prepares the choice of weapons for a level and opens the panel that shows it. Start runs Init,
 * which sets the static weapon type and id list, then picks the button's picture from that type. A
 * click creates the panel, hands it this button and its rectangle, and pauses the battle once the
 * opening clip's length has passed; the panel later calls Pause to resume. Destroying the button
 * empties the shared list, so the next button builds its own.
 */
#include "shooting/hud/WeaponSystermEnter.h"

#include <algorithm>

#include "battle/view/PauseCtrl.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Resettable.h"
#include "engine/events/Messenger.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/res/UnPackTemplates.h"
#include "modes/dungeon/DungonManager.h"
#include "rewards/RewardRandomInfo.h"
#include "shooting/hud/WeaponBarRes.h"
#include "shooting/hud/WeaponSysBattle.h"

namespace {

constexpr const char* kChangeIcon = "ON_CHANGE_WEAPON_ICON";
constexpr const char* kUpdateBulletCount = "ON_UPDATE_BULLET_COUNT";
constexpr float kSlideOpen = 0.5f;

const Qel::Data::PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

}  // namespace

std::vector<int32_t>& WeaponSystermEnter::owendWeaponList() {
    static km::Resettable<std::vector<int32_t>> list("WeaponSystermEnter", km::ResetLayer::Game);
    return *list;
}

WeaponType& WeaponSystermEnter::weapon_Type() {
    static km::Resettable<WeaponType> type("WeaponSystermEnter.weapon_Type", km::ResetLayer::Game,
                                           [] { return WeaponType::Riflt; });
    return *type;
}

bool WeaponBar::IsDungon() {
    return DungonManager::Instance().IsDungon;
}

bool WeaponBar::IsDungonCell() {
    const Qel::Data::PlayerProxy* proxy = Proxy();
    // Without a proxy the battle counts as an ordinary one, not a cell battle.
    return proxy && proxy->param().cellIndex != 0;
}

void WeaponSystermEnter::Init() {
    const Qel::Data::PlayerProxy* proxy = Proxy();
    const int32_t levelId = proxy ? proxy->param().choosenFieldID : 0;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* level = tables ? tables->GetLevelByID(levelId) : nullptr;
    // The type is set before any filtering, since the filter below compares each weapon row with
    // it. An unknown level is treated as fitted type 0.
    weapon_Type() = static_cast<WeaponType>(level ? level->fittedWeapon : 0);
    const int type = static_cast<int>(weapon_Type());
    // An id without a table row never matches, so with no tables loaded Init adds nothing to the
    // list.
    const auto ofType = [&](int32_t id) {
        const corvane::WeaponDefine* row = tables ? tables->GetWeaponByid(id) : nullptr;
        return row && row->weaponType == type;
    };
    std::vector<int32_t>& list = owendWeaponList();
    const corvane::data::PlayerInfo& info = corvane::Player::instance().Info();
    // A list that already has entries is kept as it stands; only the reward step below can still
    // extend it.
    if (list.empty()) {
        if (WeaponBar::IsDungonCell()) {
            for (const auto& e : info.dungonbullets())
                if (ofType(e.key())) list.push_back(e.key());
        } else {
            for (const auto& e : info.weapons())
                if (e.value() == static_cast<int>(corvane::data::WeaponState::Own) && ofType(e.key()))
                    list.push_back(e.key());
        }
    }
    const int32_t reward = RewardRandomInfo::GetRewardItemID(levelId);
    // The range test includes both ends, so 0 and 100 are refused before the table lookup. With
    // {3, 7} listed, a reward of 7 changes nothing, while a reward of 9 of the fitted type gives
    // {3, 7, 9}.
    if (reward >= 1 && reward <= 99 && ofType(reward) &&
        std::find(list.begin(), list.end(), reward) == list.end())
        list.push_back(reward);
}

void WeaponSystermEnter::Awake() {
    if (!WeaponBar::IsDungon()) return;
    km::Messenger::MarkAsPermanent(kChangeIcon);
    const km::Handle<WeaponSystermEnter> self = GetHandleAs<WeaponSystermEnter>();
    // Registering in Awake puts the listener in place before Start broadcasts the same message, so
    // the button receives its own first update. The handle makes a late message harmless after the
    // button is gone.
    iconListener_ = km::Messenger::AddListener<WeaponType>(kChangeIcon, [self](WeaponType type) {
        if (WeaponSystermEnter* w = self.Get()) w->OnChangeWepaon(type);
    });
}

void WeaponSystermEnter::Start() {
    btn = GetGameObject()->GetComponent<km::Button>()
              ? GetGameObject()->GetComponent<km::Button>()->GetHandleAs<km::Button>()
              : km::Handle<km::Button>();
    if (auto* r = GetGameObject()->GetComponent<km::RectTransform>())
        rect = r->GetHandleAs<km::RectTransform>();
    if (km::Button* b = btn.Get()) {
        const km::Handle<WeaponSystermEnter> self = GetHandleAs<WeaponSystermEnter>();
        b->OnClick().Add([self] {
            if (WeaponSystermEnter* w = self.Get()) w->OnClick();
        });
    }
    // Init has to come before the picture choice and the broadcast below, as both read the type it
    // sets.
    Init();
    if (km::Image* img = btnImg.Get()) {
        if (weapon_Type() == WeaponType::Shotgun && shotGun) img->SetSprite(shotGun);
        if (weapon_Type() == WeaponType::Riflt && rifle) img->SetSprite(rifle);
    }
    // In the expedition this leads to OnChangeWepaon, which replaces the general type picture set
    // above with that of the weapon in use.
    if (WeaponBar::IsDungon()) km::Messenger::Broadcast(kChangeIcon, weapon_Type());
    km::Preferences& prefs = km::Preferences::Instance();
    if (!prefs.HasKey(kShopTipsKey)) {
        // The key is stored before the hand is looked up, so the first start counts as used even
        // when no hand is assigned.
        prefs.SetInt(kShopTipsKey, 1);
        if (km::GameObject* hand = hand_PromptClick.Get()) hand->SetActive(true);
    }
}

void WeaponSystermEnter::OnDestroy() {
    owendWeaponList().clear();
    iconListener_.Cancel();
    // Dropping the pending call keeps an opening that was cut short from pausing the battle after
    // the button has gone.
    corvane::Game::CancelCall(openCall_);
}

void WeaponSystermEnter::Pause(bool pause) {
    ShootView* v = view.Get();
    // With no view or no pause control the request is ignored.
    if (PauseCtrl* p = v ? v->pauseCtrl.Get() : nullptr) p->PauseOrStart(pause);
}

km::GameObject* WeaponSystermEnter::OnClick() {
    if (km::GameObject* hand = hand_PromptClick.Get())
        if (hand->IsActiveSelf()) hand->SetActive(false);
    km::GameObject* panel = UnPackTemplates::Instantiate(kPanelPath);
    WeaponSysBattle* battle = panel ? panel->GetComponent<WeaponSysBattle>() : nullptr;
    // A panel without the battle component is still returned, but the button does not slide and
    // the battle is not paused.
    if (!battle) return panel;
    // The panel needs both handles when it closes: one to resume the battle, the other to slide
    // this button back.
    battle->weaponSys = GetHandleAs<WeaponSystermEnter>();
    battle->rectBtn = rect;
    if (km::RectTransform* r = rect.Get()) km::UiTweens::AnchorPosX(r, kOpenX, kSlideOpen);
    // The clip player is looked up in the panel's own Awake, so this relies on that having run
    // during instantiation.
    km::ClipPlayer* ani = battle->ani.Get();
    if (ani) ani->Play(WeaponSysBattle::kOpenClip);
    const float length = ani ? ani->GetStateLength(WeaponSysBattle::kOpenClip) : 0.0f;
    const km::Handle<WeaponSystermEnter> self = GetHandleAs<WeaponSystermEnter>();
    // The delay equals the opening clip's length, so the battle runs on while the panel opens.
    // Without a clip player it is 0.
    openCall_ = corvane::Game::DelayedCall(
        [self] {
            WeaponSystermEnter* w = self.Get();
            if (!w) return;
            // The false sent here is matched by the true that the panel sends after closing.
            if (WeaponBar::IsDungonCell()) km::Messenger::Broadcast(kUpdateBulletCount, false);
            w->Pause(true);
        },
        length, this);
    return panel;
}

void WeaponSystermEnter::OnChangeWepaon(WeaponType type) {
    corvane::Player& player = corvane::Player::instance();
    const int t = static_cast<int>(type);
    const int32_t id = WeaponBar::IsDungon() ? player.GetDungonUsedWeapon(t) : player.GetWeaponInUse(t);
    // An id of 0 leaves both pictures as they are.
    if (id == 0) return;
    if (km::Image* img = btnImg.Get()) {
        img->SetSprite(WeaponBar::SpriteOf(WeaponBar::DiagramPath(id)));
        // The size is taken after the new sprite is set, since it follows from that sprite.
        img->SetNativeSize();
    }
    // Both sprites must be assigned or the icon is left alone. Ids 30 and 39 get the arrow;
    // another id, such as 12, gets the bullet.
    if (spriteBullet && spriteArrow)
        if (km::Image* b = bulletImg.Get()) b->SetSprite(id == 39 || id == 30 ? spriteArrow : spriteBullet);
}

// The button and its rectangle are not registered as fields, because Start finds them on its own
// object.
KM_COMPONENT(WeaponSystermEnter, "WeaponSystermEnter", km::Field("view", &WeaponSystermEnter::view),
             km::Field("hand_PromptClick", &WeaponSystermEnter::hand_PromptClick),
             km::Field("btnImg", &WeaponSystermEnter::btnImg),
             km::Field("shotGun", &WeaponSystermEnter::shotGun),
             km::Field("rifle", &WeaponSystermEnter::rifle),
             km::Field("spriteArrow", &WeaponSystermEnter::spriteArrow),
             km::Field("spriteBullet", &WeaponSystermEnter::spriteBullet),
             km::Field("bulletImg", &WeaponSystermEnter::bulletImg));

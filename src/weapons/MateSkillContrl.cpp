/*
 * Fills the skill panel and runs the remove-wind button, both driven by broadcast events. Start
 * builds the list through HandleMateSkill, which asks IsCollected about each table row and lets
 * MateSkillInfo dress each copy; the resulting hasSkill decides whether OnShowSkillInfo may open
 * the panel. The button starts hidden in Awake, is shown by ShowRemoveWindBtn after its checks,
 * and is hidden again by OnClickRemoveWind. Click and event callbacks keep a handle instead of a
 * raw this, so each call first tests that the component still exists.
 */
#include "weapons/MateSkillContrl.h"

#include <string>

#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Format.h"
#include "engine/events/Messenger.h"
#include "engine/ui/RectTransform.h"
#include "frame/core/Core.h"
#include "frame/sound/SoundManager.h"
#include "services/ads/ContrastTest.h"
#include "shooting/wind/UIWind_Indicator.h"
#include "shooting/wind/WindManager.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kShowSkillInfo = "ON_SHOW_SKILLINFO";
constexpr const char* kShowSkillBtn = "ON_SHOW_SKILL_BTN";
// Compared with a mate's skill type; it is the same value as case 4 in MateSkillInfo::OnInit,
// which picks icon_disableWind, so the two must change together.
constexpr int32_t kRemoveWindNextRound = 4;

// A borrowed pointer: csvData keeps the ownership. It can be null, so callers test it before any
// lookup.
corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

// Null while there is no DCore, which callers treat as "no level known" and skip their step.
Qel::Data::PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

// Switches the whole object of the group, so the button on it goes too, not just its drawing. An
// empty handle is ignored.
void ShowButton(const km::Handle<km::CanvasGroup>& h, bool on) {
    if (km::CanvasGroup* g = h.Get()) g->GetGameObject()->SetActive(on);
}

}  // namespace

void MateSkillContrl::Awake() {
    // Without a proxy the level is unknown and nothing is granted. The limit itself counts: a
    // maxlevel of 500 passes, 499 does not.
    if (const Qel::Data::PlayerProxy* p = Proxy(); p && p->maxlevel() >= kMateLevel) UIManager::SetMateOwn(0);
    ShowButton(btn_removeWind, false);
    km::Messenger::MarkAsPermanent(kShowSkillInfo);
    km::Messenger::MarkAsPermanent(kShowSkillBtn);
    const km::Handle<MateSkillContrl> me = GetHandleAs<MateSkillContrl>();
    // The handle is resolved at each broadcast, so one that arrives after this component is gone
    // finds null and does nothing.
    infoListener_ = km::Subscription(km::Messenger::AddListener(kShowSkillInfo, [me] {
        if (MateSkillContrl* m = me.Get()) m->OnShowSkillInfo();
    }));
    windListener_ = km::Subscription(km::Messenger::AddListener(kShowSkillBtn, [me] {
        if (MateSkillContrl* m = me.Get()) m->ShowRemoveWindBtn();
    }));
}

void MateSkillContrl::Start() {
    if (km::GameObject* panel = mTransPoint.Get()) panel->SetActive(false);
    const km::Handle<MateSkillContrl> me = GetHandleAs<MateSkillContrl>();
    // The button component is looked up on the group's object; if either is absent, no click
    // listener is added and the rest of Start still runs.
    if (km::CanvasGroup* g = btn_removeWind.Get())
        if (auto* b = g->GetGameObject()->GetComponent<km::Button>())
            b->OnClick().Add([me] {
                if (MateSkillContrl* m = me.Get()) m->OnClickRemoveWind();
            });
    HandleMateSkill();
    if (km::Button* close = btnClose.Get())
        close->OnClick().Add([me] {
            // Closing only hides the panel. The entries stay in it, so opening it again needs no
            // rebuild.
            if (MateSkillContrl* m = me.Get())
                if (km::GameObject* panel = m->mTransPoint.Get()) panel->SetActive(false);
        });
}

bool MateSkillContrl::IsCollected(int32_t mateId) {
    corvane::TableData* tables = Tables();
    const corvane::GameMateDefine* mate = tables ? tables->GetGameMateByID(mateId) : nullptr;
    if (!mate) return false;
    const corvane::Player& player = corvane::Player::instance();
    // Stops at the first piece that falls short: with a maxFragmentCount of 10, holding 9 fails
    // and 10 passes. A mate with an empty equipments list has nothing to fail on and counts as
    // collected.
    for (int32_t piece : mate->equipments) {
        const corvane::MateEquipmentDefine* row = tables->GetMateEquipmentByID(piece);
        // A piece without a table row counts as not collected, and the null test must stay first
        // because the count is read from that row.
        if (!row || player.GetEquipmentFragments(piece) < row->maxFragmentCount) return false;
    }
    return true;
}

// Meant to run once per component: earlier copies are not removed, so a second call would list the
// same mates again. With the switch off it returns before touching anything, and hasSkill keeps
// its initial false.
void MateSkillContrl::HandleMateSkill() {
    if (!ContrastTest::AddGameMate()) return;
    km::GameObject* entry = goPrefab.Get();
    // The template is hidden before the table check, so it does not show up as an entry of its own
    // even when there are no tables to list.
    if (entry) entry->SetActive(false);
    corvane::TableData* tables = Tables();
    if (!tables || !entry) return;
    km::GameObject* parent = content.Get();
    int made = 0;
    for (const corvane::GameMateDefine& mate : tables->GameMate) {
        if (!IsCollected(mate.ID)) continue;
        km::GameObject* copy = km::Instantiate(*entry, parent ? &parent->GetTransform() : nullptr);
        if (!copy) continue;
        // The copy is filled before it is activated, so it does not appear with the template's
        // contents.
        if (MateSkillInfo* info = copy->GetComponent<MateSkillInfo>()) info->OnInit(mate.ID);
        copy->SetActive(true);
        ++made;
    }
    hasSkill = made > 0;
}

void MateSkillContrl::OnShowSkillInfo() {
    if (!hasSkill) return;
    if (km::GameObject* panel = mTransPoint.Get()) panel->SetActive(true);
}

void MateSkillContrl::ShowRemoveWindBtn() {
    corvane::TableData* tables = Tables();
    const Qel::Data::PlayerProxy* p = Proxy();
    // The level is the one in choosenFieldID; without tables, proxy or row the method leaves with
    // isInit untouched, so a later broadcast can try again.
    const corvane::LevelDefine* level =
        tables && p ? tables->GetLevelByID(p->param().choosenFieldID) : nullptr;
    if (!level) return;
    if (!ContrastTest::AddGameMate() || !ContrastTest::OpenWind() || level->windMax <= 0.0f || isInit) return;
    // Set before the mate is looked up, so finding no mate with the skill also uses up the check.
    // It is not cleared on a press either, which keeps the button from returning in the same HUD.
    isInit = true;
    if (UIManager::GetGameMateBySkillType(kRemoveWindNextRound)) ShowButton(btn_removeWind, true);
}

void MateSkillContrl::OnClickRemoveWind() {
    if (!ContrastTest::AddGameMate()) return;
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_SCORE_SHOW, false);
    WindManager::Instance().OnOpenOrCloseWind(true);
    // The indicator is reached through the ShootView above this object. Without one its animation
    // is skipped, but the button is still hidden below.
    if (ShootView* v = GetGameObject()->GetComponentInParent<ShootView>(true))
        if (UIWind_Indicator* wind = v->windUI.Get()) wind->DisableWind();
    ShowButton(btn_removeWind, false);
}

void MateSkillInfo::OnInit(int32_t mateId) {
    // Text and background go off first; only setText turns them on again, so types 0 and 4 and
    // unknown types show no text.
    if (km::Text* t = textInfo.Get()) t->GetGameObject()->SetActive(false);
    if (km::Image* b = bgText.Get()) b->GetGameObject()->SetActive(false);
    corvane::TableData* tables = Tables();
    const corvane::GameMateDefine* mate = tables ? tables->GetGameMateByID(mateId) : nullptr;
    if (!mate) return;
    km::Image* img = icon.Get();
    auto setIcon = [img](const km::SpriteRef& s) {
        if (img) img->SetSprite(s);
    };
    // Text and background are handled separately, so either may be absent. The width comes from
    // the caller to suit the length of the words, while the height stays 31.5.
    auto setText = [this](const std::string& words, const km::SpriteRef& bg, float width) {
        if (km::Text* t = textInfo.Get()) {
            t->SetText(words);
            t->GetGameObject()->SetActive(true);
        }
        if (km::Image* b = bgText.Get()) {
            b->SetSprite(bg);
            if (auto* rect = b->GetGameObject()->GetComponent<km::RectTransform>())
                rect->SetSizeDelta({width, 31.5f});
            b->GetGameObject()->SetActive(true);
        }
    };
    // Types 1 and 2 hold a fraction: a skillResult of 0.25 becomes 25 and is shown with a sign and
    // a percent mark.
    const float percent = mate->skillResult * 100.0f;
    switch (mate->mateSkillType) {
        case 0:
            setIcon(icon_crown);
            break;
        case 1:
            setIcon(icon_gold);
            setText(km::Format("+{0}%", percent), bgText_green, 65.0f);
            break;
        case 2:
            setIcon(icon_windResistance);
            setText(km::Format("-{0}%", percent), bgText_blue, 65.0f);
            break;
        case 3:
            setIcon(icon_times);
            // Here skillResult is shown as it stands, not as a percentage, and the longer words
            // get a background of 95 instead of 65.
            setText(km::Format("Times+{0}", mate->skillResult), bgText_green, 95.0f);
            break;
        case 4:
            setIcon(icon_disableWind);
            break;
        default:
            break;
    }
    // Comes after the switch because the native size follows from the sprite that is set at that
    // moment.
    if (img) img->SetNativeSize();
}

// hasSkill and isInit are not registered: they are running state that starts false and is changed
// by the methods above.
KM_COMPONENT(MateSkillContrl, "MateSkillContrl", km::Field("goPrefab", &MateSkillContrl::goPrefab),
             km::Field("content", &MateSkillContrl::content),
             km::Field("mTransPoint", &MateSkillContrl::mTransPoint),
             km::Field("btn_removeWind", &MateSkillContrl::btn_removeWind),
             km::Field("btnClose", &MateSkillContrl::btnClose));

KM_COMPONENT(MateSkillInfo, "MateSkillInfo", km::Field("icon", &MateSkillInfo::icon),
             km::Field("bgText", &MateSkillInfo::bgText), km::Field("textInfo", &MateSkillInfo::textInfo),
             km::Field("icon_crown", &MateSkillInfo::icon_crown),
             km::Field("icon_gold", &MateSkillInfo::icon_gold),
             km::Field("icon_windResistance", &MateSkillInfo::icon_windResistance),
             km::Field("icon_times", &MateSkillInfo::icon_times),
             km::Field("icon_disableWind", &MateSkillInfo::icon_disableWind),
             km::Field("bgText_blue", &MateSkillInfo::bgText_blue),
             km::Field("bgText_green", &MateSkillInfo::bgText_green));

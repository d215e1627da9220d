/*
 * Runs the mate screen: buttons made from the mate table, cells for the chosen mate's pieces, its
 * model, and the fragments that fly into the cells. Start wires the buttons and ends in
 * OnInitData, which builds the mate buttons and picks the player's current mate. A choice goes
 * through OnClickBtn: InitEquipmentState fills the cells and schedules FlyIn, then CreatMateModel
 * swaps the model. SetMateInfo, run by the messenger event, derives the count text and the locked,
 * equip and equipped marks from `curGameMate`. A new choice cancels the flight of the one before.
 */
#include "weapons/GameMatePanel.h"

#include <algorithm>
#include <string>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/events/Messenger.h"
#include "engine/res/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "frame/core/SceneName.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "menu/UIBookMarkPanel.h"
#include "services/bridge/GMSExt.h"
#include "ui/tips/AlertTips.h"
#include "weapons/GameMateCtrl.h"
#include "weapons/MateEquipmentItem.h"

namespace {

using corvane::GameMateDefine;
using corvane::MateEquipmentDefine;

corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

km::GameObject* ChildOf(km::GameObject* obj, int index) {
    if (!obj) return nullptr;
    km::Transform& t = obj->GetTransform();
    return index < t.GetChildCount() ? t.GetChild(index)->GetGameObject() : nullptr;
}

void SetShown(km::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

template <class T>
km::GameObject* ObjectOf(const km::Handle<T>& h) {
    T* c = h.Get();
    return c ? c->GetGameObject() : nullptr;
}

void Play(Qel::Sound::SoundEnum se) {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(se, false);
}

// Length of a clip player's state on the object, 0 without one.
float StateLength(km::GameObject* obj, const char* state) {
    km::ClipPlayer* player = obj ? obj->GetComponent<km::ClipPlayer>() : nullptr;
    return player ? player->GetStateLength(state) : 0.0f;
}

void PlayState(km::GameObject* obj, const char* state) {
    if (km::ClipPlayer* player = obj ? obj->GetComponent<km::ClipPlayer>() : nullptr) player->Play(state);
}

}  // namespace

void GameMatePanel::Awake() {
    // The resting position has to be taken before OnClickBtn first moves `content`, since later
    // placements are worked out from it.
    if (km::GameObject* c = content.Get()) contentPos = c->GetTransform().GetLocalPosition();
    km::Messenger::MarkAsPermanent(kSetGameMateInfo);
    const km::Handle<GameMatePanel> me = GetHandleAs<GameMatePanel>();
    listener_ = km::Subscription(km::Messenger::AddListener(kSetGameMateInfo, [me] {
        if (GameMatePanel* p = me.Get()) p->SetMateInfo();
    }));
}

void GameMatePanel::Start() {
    const corvane::Player& player = corvane::Player::instance();
    if (km::Text* t = textGolds.Get()) t->SetText(Global::CurrencyScaleConversion(player.dollars()));
    if (km::Text* t = textTalentPoint.Get())
        t->SetText(Global::CurrencyScaleConversion(player.GetTalentPoint()));
    if (!boolMark.Get())
        if (km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::UIBookMarkPanel)))
            if (UIBookMarkPanel* bar = obj->GetComponent<UIBookMarkPanel>())
                boolMark = bar->GetHandleAs<UIBookMarkPanel>();
    if (UIBookMarkPanel* bar = boolMark.Get()) {
        bar->canPlayeEnterAni = false;
        bar->OnInit();
        bar->HandleBtnState(UIBookMarkPanel::UIBtnType::BtnMate);
    }
    const km::Handle<GameMatePanel> me = GetHandleAs<GameMatePanel>();
    if (km::Button* b = btnEquip.Get())
        b->OnClick().Add([me] {
            if (GameMatePanel* p = me.Get()) p->OnClickEquip();
        });
    // Both arrows share one handler and hand over their own object, because OnClickBtnChange tells
    // them apart by name.
    for (km::Button* b : {btnLeft.Get(), btnRight.Get()})
        if (b) {
            const km::Handle<km::GameObject> self = b->GetGameObject()->GetHandle();
            b->OnClick().Add([me, self] {
                if (GameMatePanel* p = me.Get()) p->OnClickBtnChange(self.Get());
            });
        }
    if (km::GameObject* locked = goLocked.Get())
        if (km::Button* b = locked->GetComponent<km::Button>())
            b->OnClick().Add([] { AlertTips::ShowTips(kLockedTip, glm::vec3(0.0f)); });
    if (km::Button* b = btn_Back.Get())
        b->OnClick().Add([me] {
            if (GameMatePanel* p = me.Get()) p->OnClickBack();
        });
    OnInitData();
}

void GameMatePanel::OnDestroy() {
    km::Tweens::Kill(ltd);
    listener_.Cancel();
    gameMateList.clear();
    tempFragments.clear();
    equipmentsDic.clear();
    mateEquipmentItems.clear();
    mDic.clear();
}

void GameMatePanel::OnInitData() {
    gameMateList.clear();
    tempFragments.clear();
    equipmentsDic.clear();
    mDic.clear();
    km::GameObject* point = buttonPoint.Get();
    // The first child under `buttonPoint` is the template for the mate buttons; it is hidden, and
    // its clones are shown one by one.
    km::GameObject* tmpl = ChildOf(point, 0);
    if (!tmpl) return;
    tmpl->SetActive(false);
    corvane::TableData* tables = Tables();
    if (tables) {
        const km::Handle<GameMatePanel> me = GetHandleAs<GameMatePanel>();
        for (const GameMateDefine& row : tables->GameMate) {
            km::GameObject* button = km::Instantiate(*tmpl, &point->GetTransform());
            if (!button) continue;
            button->SetName("Mate_" + std::to_string(row.ID));
            // The list points straight into the table, so the rows must stay where they are for as
            // long as the panel uses them.
            gameMateList.emplace_back(button->GetHandle(), &row);
            // In a mate button child 0 is the grey picture, child 1 the coloured one and child 2
            // the mark for waiting fragments; OnClickBtn relies on the same order.
            if (auto* grey = ChildOf(button, 0) ? ChildOf(button, 0)->GetComponent<km::Image>() : nullptr)
                grey->SetSprite(LoadSprite(row.iconName + "Gray"));
            if (auto* colour = ChildOf(button, 1) ? ChildOf(button, 1)->GetComponent<km::Image>() : nullptr)
                colour->SetSprite(LoadSprite(row.iconName));
            if (km::Button* b = button->GetComponent<km::Button>()) {
                const km::Handle<km::GameObject> self = button->GetHandle();
                b->OnClick().Add([me, self] {
                    if (GameMatePanel* p = me.Get()) p->OnClickBtn(self.Get());
                });
            }
            button->SetActive(true);
            CheckShowRedPoint(row.ID, button);
        }
    }
    // The opening choice goes through OnClickBtn like a user's click, so it plays the button sound
    // too. If no row has the selected id, nothing is chosen.
    const int32_t selected = corvane::Player::instance().CurMateSelect();
    for (const auto& [button, row] : gameMateList)
        if (row->ID == selected) {
            CreatMateModel(row->ID);
            OnClickBtn(button.Get());
            break;
        }
    // Matters when no button matched: InitEquipmentState, which broadcasts as well, hasn't run
    // then, and the marks still have to be set.
    km::Messenger::Broadcast(kSetGameMateInfo);
}

// Shares one atlas between the buttons and the flying fragments, loading it on first use and
// trying again after a failure. Null means that the atlas or the sprite is missing.
km::SpriteRef GameMatePanel::LoadSprite(const std::string& name) {
    if (!m_spriteAtlas)
        m_spriteAtlas = km::Resources::Load<km::AtlasAsset>(std::string(ResourcePaths::MateIconAtlas));
    if (!m_spriteAtlas) return nullptr;
    auto sprite = m_spriteAtlas->GetSprite(name);
    return sprite ? km::AssetPayload<km::Sprite>::From(sprite) : nullptr;
}

void GameMatePanel::CheckShowRedPoint(int32_t mateId, km::GameObject* button) {
    corvane::TableData* tables = Tables();
    const GameMateDefine* row = tables ? tables->GetGameMateByID(mateId) : nullptr;
    if (!row) return;
    const corvane::Player& player = corvane::Player::instance();
    const bool waiting = std::any_of(row->equipments.begin(), row->equipments.end(), [&](int32_t piece) {
        return player.GetTempEquipmentFragments(piece) > 0;
    });
    SetShown(ChildOf(button, 2), waiting);
}

void GameMatePanel::CreatMateModel(int32_t mateId) {
    corvane::TableData* tables = Tables();
    const GameMateDefine* row = tables ? tables->GetGameMateByID(mateId) : nullptr;
    // Checked before the old model is destroyed, so an unknown id keeps the current one.
    if (!row) return;
    if (GameMateCtrl* old = gameMateCtrl.Get()) km::GameObject::Destroy(old->GetGameObject());
    // Cleared so that a failed load below doesn't leave a handle to the destroyed model.
    gameMateCtrl = {};
    km::GameObject* model = km::Instantiate(kModelFolder + row->name);
    if (!model) {
        km::Log::Errorf("GameMatePanel.CreatMateModel: no model {}{}", kModelFolder, row->name);
        return;
    }
    if (GameMateCtrl* ctrl = model->GetComponent<GameMateCtrl>()) {
        gameMateCtrl = ctrl->GetHandleAs<GameMateCtrl>();
        ctrl->OnInit(mateId);
    }
}

const GameMateDefine* GameMatePanel::RowOf(const km::GameObject* button) const {
    if (!button) return nullptr;
    for (const auto& [b, row] : gameMateList)
        if (b.Get() == button) return row;
    return nullptr;
}

km::GameObject* GameMatePanel::ButtonOf(int32_t mateId) const {
    for (const auto& [b, row] : gameMateList)
        if (row->ID == mateId) return b.Get();
    return nullptr;
}

// The one path for choosing a mate, used by the mate buttons, the arrows and the opening
// selection. It moves the highlight, places `content`, fills the cells and builds the model.
void GameMatePanel::OnClickBtn(km::GameObject* button) {
    const GameMateDefine* row = RowOf(button);
    if (!row) return;
    Play(Qel::Sound::SoundEnum::UI_BUTTON);
    // Clicking the chosen mate again only plays the sound; going on would cancel a flight in
    // progress and rebuild the model.
    if (preSelect.Get() == button) return;
    if (km::GameObject* prev = preSelect.Get()) {
        SetShown(ChildOf(prev, 0), true);
        SetShown(ChildOf(prev, 1), false);
    }
    SetShown(ChildOf(button, 0), false);
    SetShown(ChildOf(button, 1), true);
    preSelect = button->GetHandle();
    if (km::GameObject* c = content.Get())
        c->GetTransform().SetLocalPosition(
            {contentPos.x, row->ID == 0 ? kMateZeroContentY : contentPos.y, contentPos.z});
    InitEquipmentState(row);
    SetShown(ChildOf(button, 2), false);
    CreatMateModel(row->ID);
}

// Stops what the last choice left in the air. The delayed start is killed even when there are no
// clones, and the calls tied to the clones are killed before the clones are destroyed.
void GameMatePanel::CancelFlight() {
    km::Tweens::Kill(ltd);
    if (mDic.empty()) return;
    for (const km::TweenHandle& h : ltdList)
        km::Tweens::Kill(h);
    ltdList.clear();
    for (const auto& [clone, cell] : mDic)
        km::GameObject::Destroy(clone.Get());
    mDic.clear();
}

// Makes `row` the current mate and rebuilds what depends on it. Without a row, a cell template or
// tables it returns before touching anything, so the earlier mate stays current.
void GameMatePanel::InitEquipmentState(const GameMateDefine* row) {
    km::GameObject* cellTemplate = goEquipment.Get();
    corvane::TableData* tables = Tables();
    if (!row || !cellTemplate || !tables) return;
    // Both arrows are enabled first and then turned off at the ends of the table, so leaving an
    // end restores its arrow; with a single row both are off.
    for (km::Button* b : {btnLeft.Get(), btnRight.Get()})
        if (b) b->interactable = true;
    const auto& rows = tables->GameMate;
    if (!rows.empty()) {
        if (km::Button* b = btnLeft.Get(); b && rows.front().ID == row->ID) b->interactable = false;
        if (km::Button* b = btnRight.Get(); b && rows.back().ID == row->ID) b->interactable = false;
    }
    cellTemplate->SetActive(false);
    curGameMate = row;
    curMateId = row->ID;
    tempFragments.clear();
    equipmentsDic.clear();
    // Must come before new clones are added to `mDic`: it destroys what the list holds, and FlyIn
    // would otherwise go through the last mate's entries as well.
    CancelFlight();
    // The cells are made once, by the first mate that has pieces, and reused afterwards.
    if (!init && !row->equipments.empty()) {
        init = true;
        km::GameObject* parent = content.Get();
        for (int i = 0; i < ITEM_COUNT; ++i) {
            km::GameObject* cell = km::Instantiate(*cellTemplate, parent ? &parent->GetTransform() : nullptr);
            MateEquipmentItem* item = cell ? cell->GetComponent<MateEquipmentItem>() : nullptr;
            // An empty handle keeps the place of a cell that couldn't be made, so cell i still
            // belongs to piece i.
            mateEquipmentItems.push_back(item ? item->GetHandleAs<MateEquipmentItem>()
                                              : km::Handle<MateEquipmentItem>());
        }
    }
    for (const auto& cell : mateEquipmentItems)
        SetShown(ObjectOf(cell), false);
    const corvane::Player& player = corvane::Player::instance();
    // The smaller count bounds the loop: 3 pieces with 5 cells leave 2 hidden, and pieces beyond
    // the last cell aren't shown.
    const size_t shown = std::min(row->equipments.size(), mateEquipmentItems.size());
    for (size_t i = 0; i < shown; ++i) {
        const int32_t piece = row->equipments[i];
        MateEquipmentItem* cell = mateEquipmentItems[i].Get();
        if (!cell) continue;
        if (player.GetTempEquipmentFragments(piece) > 0) tempFragments[piece] = mateEquipmentItems[i];
        cell->GetGameObject()->SetActive(true);
        // The cell starts from the amount without the waiting fragments, which
        // CheckEquipedFragment takes off; FlyIn tells the cell when they arrive.
        cell->OnInit(tables->GetMateEquipmentByID(piece), CheckEquipedFragment(piece), row, this);
    }
    if (!tempFragments.empty()) {
        km::GameObject* at = modelTrans.Get();
        for (const auto& [piece, cell] : tempFragments) {
            km::GameObject* clone = CloneItem(piece);
            if (!clone) continue;
            mDic.emplace_back(clone->GetHandle(), cell);
            if (at) {
                // Position, parent and then a zero local position put the clone exactly on the
                // anchor, whatever SetParent does to the pose.
                clone->GetTransform().SetPosition(at->GetTransform().GetPosition());
                clone->GetTransform().SetParent(&at->GetTransform());
                clone->GetTransform().SetLocalPosition(glm::vec3(0.0f));
            }
        }
        if (!mDic.empty()) {
            const km::Handle<GameMatePanel> me = GetHandleAs<GameMatePanel>();
            // The handle goes to `ltd` so that CancelFlight can stop the start if another mate is
            // chosen within the delay.
            ltd = km::Tweens::DelayedCall(GetGameObject(), kFlyInDelay, [me] {
                if (GameMatePanel* p = me.Get()) p->FlyIn();
            });
        }
    }
    // Sent after `curGameMate` is set, because SetMateInfo reads it.
    km::Messenger::Broadcast(kSetGameMateInfo);
}

// Launches the clones. Each one is scattered and shown, waits out its appear state, moves to its
// cell, plays the light state, tells the cell, and hides when that state ends. The steps are
// chained by callbacks, each starting the next.
void GameMatePanel::FlyIn() {
    for (const auto& [cloneHandle, cellHandle] : mDic) {
        km::GameObject* clone = cloneHandle.Get();
        if (!clone) continue;
        RandomPos(clone);
        clone->SetActive(true);
        // The delayed calls keep copies of the handles, since `mDic` may be cleared before they
        // run.
        const km::Handle<km::GameObject> c = cloneHandle;
        const km::Handle<MateEquipmentItem> cell = cellHandle;
        const km::Handle<GameMatePanel> me = GetHandleAs<GameMatePanel>();
        ltdList.push_back(km::Tweens::DelayedCall(clone, StateLength(clone, kAppearState), [me, c, cell] {
            km::GameObject* flying = c.Get();
            MateEquipmentItem* target = cell.Get();
            if (!flying || !target) return;
            km::Tweens::Move(flying, target->GetGameObject()->GetTransform().GetPosition(), kFlySeconds)
                .OnComplete([me, c, cell] {
                    km::GameObject* arrived = c.Get();
                    if (!arrived) return;
                    PlayState(arrived, kLightState);
                    if (MateEquipmentItem* t = cell.Get()) t->OnReceiveFragment();
                    const km::TweenHandle hide =
                        km::Tweens::DelayedCall(arrived, StateLength(arrived, kLightState), [c] {
                            if (km::GameObject* o = c.Get()) o->SetActive(false);
                        });
                    if (GameMatePanel* p = me.Get()) p->ltdList.push_back(hide);
                });
        }));
    }
}

// Collected fragments less those still waiting, never below 0: 10 collected with 3 waiting gives
// 7, while 2 with 5 gives 0.
int32_t GameMatePanel::CheckEquipedFragment(int32_t equipmentId) const {
    const corvane::Player& player = corvane::Player::instance();
    return std::max(
        0, player.GetEquipmentFragments(equipmentId) - player.GetTempEquipmentFragments(equipmentId));
}

// Copies the flying-fragment template beside the original and gives child 0 the piece's icon. A
// piece without a row still gets a clone, with the template's own picture.
km::GameObject* GameMatePanel::CloneItem(int32_t equipmentId) {
    km::GameObject* tmpl = goPrefabItem.Get();
    if (!tmpl) return nullptr;
    km::GameObject* clone = km::Instantiate(*tmpl, tmpl->GetTransform().GetParent());
    if (!clone) return nullptr;
    corvane::TableData* tables = Tables();
    const MateEquipmentDefine* row = tables ? tables->GetMateEquipmentByID(equipmentId) : nullptr;
    if (km::GameObject* iconObj = ChildOf(clone, 0); iconObj && row)
        if (km::Image* image = iconObj->GetComponent<km::Image>())
            image->SetSprite(LoadSprite(row->iconName));
    return clone;
}

// Shifts x and y separately by up to `kRandomOffset` either way from the present local position.
// InitEquipmentState put the clones at zero under the anchor, so they spread around it.
void GameMatePanel::RandomPos(km::GameObject* clone) {
    if (!clone) return;
    km::Transform& t = clone->GetTransform();
    glm::vec3 p = t.GetLocalPosition();
    p.x += km::Random::Global().Range(-kRandomOffset, kRandomOffset);
    p.y += km::Random::Global().Range(-kRandomOffset, kRandomOffset);
    t.SetLocalPosition(p);
}

// Starts with all three marks hidden and then shows at most one, so no mark of the previous mate
// can remain. It also turns a locked mate into an owned one when its last piece is complete.
void GameMatePanel::SetMateInfo() {
    SetShown(goLocked.Get(), false);
    SetShown(ObjectOf(btnEquip), false);
    SetShown(goEquiped.Get(), false);
    const GameMateDefine* row = curGameMate;
    corvane::TableData* tables = Tables();
    if (!row || !tables) return;
    corvane::Player& player = corvane::Player::instance();
    const int32_t n = static_cast<int32_t>(row->equipments.size());
    km::Text* text = textCount.Get();
    if (player.MateState(row->ID) == corvane::data::MateOwn) {
        if (text) {
            text->SetText(km::Format("({0}/{1}) {2}", n, n, row->skillDescription));
            text->color = kOwnColor;
        }
        SetShown(player.CurMateSelect() == row->ID ? goEquiped.Get() : ObjectOf(btnEquip), true);
        return;
    }
    int32_t complete = 0;
    for (int32_t piece : row->equipments) {
        const MateEquipmentDefine* e = tables->GetMateEquipmentByID(piece);
        // A piece counts only with its maximum reached and nothing waiting: of 4 pieces, 3 full
        // and settled and 1 full but still waiting, the text reads (3/4).
        if (e && player.GetTempEquipmentFragments(piece) <= 0 &&
            player.GetEquipmentFragments(piece) >= e->maxFragmentCount)
            ++complete;
    }
    glm::vec4 colour = kLockedColor;
    if (complete < n) {
        SetShown(goLocked.Get(), true);
    } else {
        // Refreshing the text is also where the mate is granted. A mate without pieces gets here
        // at once, as 0 < 0 is false.
        player.SetMateState(row->ID, corvane::data::MateOwn);
        Play(Qel::Sound::SoundEnum::SE_SCORE_SHOW);
        colour = kOwnColor;
        SetShown(ObjectOf(btnEquip), true);
    }
    if (text) {
        text->SetText(km::Format("({0}/{1}) {2}", complete, n, row->skillDescription));
        text->color = colour;
    }
}

// Equips the mate that InitEquipmentState last made current. The two marks are switched directly
// here, without a broadcast to run SetMateInfo.
void GameMatePanel::OnClickEquip() {
    Play(Qel::Sound::SoundEnum::SE_GOLDMEDALCLEAR);
    corvane::Player::instance().SetCurMateSelect(curMateId);
    SetShown(ObjectOf(btnEquip), false);
    SetShown(goEquiped.Get(), true);
    GMSExt::OnMateEquiped(curMateId);
}

void GameMatePanel::OnClickBtnChange(km::GameObject* button) {
    corvane::TableData* tables = Tables();
    if (!button || !tables || !curGameMate) return;
    const auto& rows = tables->GameMate;
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [this](const GameMateDefine& r) { return r.ID == curGameMate->ID; });
    if (it == rows.end()) return;
    const size_t index = static_cast<size_t>(it - rows.begin());
    size_t target = index;
    if (button->GetName() == kLeftName) {
        if (index == 0) return;
        target = index - 1;
    } else {
        // With 5 rows and index 4, 4 + 1 >= 5 stops here. Any button not named `kLeftName` counts
        // as the right arrow.
        if (index + 1 >= rows.size()) return;
        target = index + 1;
    }
    if (gameMateList.empty()) return;
    // Goes through the neighbour's own button, so the highlight, cells and model change as with a
    // click; for a row without a button nothing happens.
    if (km::GameObject* b = ButtonOf(rows[target].ID)) OnClickBtn(b);
}

void GameMatePanel::OnClickBack() {
    Play(Qel::Sound::SoundEnum::UI_BUTTON);
    Qel::Loader::ResLoaderMgr::Instance().LoadSceneAsync(SceneName::GameScene,
                                                         Qel::Loader::ResCacheMode::Template, {}, {});
}

KM_COMPONENT(
    GameMatePanel, "GameMatePanel", km::Field("buttonPoint", &GameMatePanel::buttonPoint),
    km::Field("goEquipment", &GameMatePanel::goEquipment), km::Field("content", &GameMatePanel::content),
    km::Field("btnEquip", &GameMatePanel::btnEquip), km::Field("goLocked", &GameMatePanel::goLocked),
    km::Field("goEquiped", &GameMatePanel::goEquiped), km::Field("textCount", &GameMatePanel::textCount),
    km::Field("modelTrans", &GameMatePanel::modelTrans),
    km::Field("goPrefabItem", &GameMatePanel::goPrefabItem), km::Field("btnLeft", &GameMatePanel::btnLeft),
    km::Field("btnRight", &GameMatePanel::btnRight), km::Field("boolMark", &GameMatePanel::boolMark),
    km::Field("textGolds", &GameMatePanel::textGolds),
    km::Field("textTalentPoint", &GameMatePanel::textTalentPoint),
    km::Field("btn_Back", &GameMatePanel::btn_Back), km::Op("OnClickEquip", &GameMatePanel::OnClickEquip),
    km::Op("OnClickBack", &GameMatePanel::OnClickBack));

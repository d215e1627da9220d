/*
 * Pays the rewards of a draw and then stages them as cells that enter one after another. OnShow
 * builds the cells, pays through Credit, and schedules the entrances, the effect copies and a last
 * step that binds the button and makes the weapon offer. Credit hands over the completed weapons
 * in MaxRewardWeapon, from which OnPurchaseClose takes them. The timed callbacks hold handles
 * instead of pointers, and both OnGetClick and OnDestroy drop the effects and cancel the tweens.
 */
#include "rewards/SlotMachineReward.h"

#include <algorithm>
#include <string>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "rewards/RewardWeaponPanel.h"
#include "rewards/box/RewardBoxItem.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIManager.h"

namespace {

// Indexed by the cell loop in OnShow, so it needs one entry for each cell made there.
constexpr float kCellX[] = {-200.0f, 0.0f, 200.0f};

// Accepts null because the delayed call for the right copy passes whatever its handle still gives.
void PlayParticles(km::GameObject* obj) {
    if (!obj) return;
    if (km::ParticleSystem* ps = obj->GetComponentInChildren<km::ParticleSystem>()) ps->Play();
}

}  // namespace

void SlotMachineReward::Awake() {
    // Like the machine, it outlives a field load beneath the result screen.
    if (!GetGameObject()->GetTransform().GetParent()) km::SceneManager::KeepAcrossLoads(GetGameObject());
    if (km::GameObject* cam = km::GameObject::Find(kCameraShop))
        if (km::Camera* camera = cam->GetComponent<km::Camera>())
            if (km::Canvas* canvas = GetGameObject()->GetComponent<km::Canvas>())
                canvas->worldCamera = camera->GetHandleAs<km::Camera>();
}

// Static and independent of the popup, so SlotMachineView can pay through it too; `completed` may
// be null. Entries are applied in order and add up: with 6 fragments held and a limit of 10,
// entries of 3 and 2 for one weapon give 9 and then 11, and the second completes it.
void SlotMachineReward::Credit(const std::vector<RewardItemData>& datas, std::vector<int32_t>* completed) {
    corvane::Player& player = corvane::Player::instance();
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    for (const RewardItemData& d : datas) {
        switch (d.Type) {
            case RewardItemType::Dollars:
                player.SetDollars(player.dollars() + d.Count);
                break;
            case RewardItemType::WeaponFagments: {
                const int32_t c = player.GetFragmentCounts(d.Id) + d.Count;
                player.SetFragmentCounts(d.Id, c);
                UIManager::AddGetItem(d.Count, d.Id, UIGetTips::GetItemType::AddWeaponEquipment);
                // Without the tables or the row the fragments are still counted; only the
                // completion test is skipped.
                const corvane::WeaponDefine* row = tables ? tables->GetWeaponByid(d.Id) : nullptr;
                if (row && c >= row->maxFragmentCount) {
                    player.SetWeaponInStock(d.Id);
                    // Two entries of one draw can both find the same weapon full; the search keeps
                    // its id from being listed, and so offered, twice.
                    if (completed &&
                        std::find(completed->begin(), completed->end(), d.Id) == completed->end())
                        completed->push_back(d.Id);
                }
                break;
            }
            case RewardItemType::MateFragments: {
                // Read before the grant, since the completion test needs both sides of it: with a
                // limit of 20, going from 18 to 21 completes the piece, going from 21 to 24 does
                // not.
                const int32_t before = player.GetEquipmentFragments(d.Id);
                player.AddEquipmentFragments(d.Id, d.Count);
                UIManager::AddGetItem(d.Count, d.Id, UIGetTips::GetItemType::AddMateEquipment);
                const corvane::MateEquipmentDefine* row =
                    tables ? tables->GetMateEquipmentByID(d.Id) : nullptr;
                // Only the grant that completes the piece reports its mate: a full piece given
                // more does not unlock the mate again.
                if (row && before < row->maxFragmentCount &&
                    player.GetEquipmentFragments(d.Id) >= row->maxFragmentCount) {
                    const int32_t mate = player.CollectAllEquipment(d.Id);
                    if (mate != -1) GMSExt::OnMateUnlock(mate);
                }
                break;
            }
            case RewardItemType::None:
                break;
        }
    }
}

void SlotMachineReward::OnShow(const std::vector<RewardItemData>& datas) {
    Datas = datas;
    ItemList.clear();
    MaxRewardWeapon.clear();
    if (km::Button* b = BtnGet.Get()) {
        km::Transform& t = b->GetGameObject()->GetTransform();
        const bool cn = Global::isCnVersion();
        // The first child is shown for the CN version and the second otherwise, so the order of
        // the button's children in the template matters.
        if (t.GetChildCount() > 0) t.GetChild(0)->GetGameObject()->SetActive(cn);
        if (t.GetChildCount() > 1) t.GetChild(1)->GetGameObject()->SetActive(!cn);
    }

    km::Transform* parent =
        Container.Get() ? &Container.Get()->GetTransform() : &GetGameObject()->GetTransform();
    // A failed instantiation ends the loop early; the later loops go by ItemList's size and cope
    // with fewer cells.
    for (size_t i = 0; i < 3; ++i) {
        km::GameObject* cell = km::Instantiate(std::string_view(ResourcePaths::RewardBoxItem), parent);
        if (!cell) break;
        km::Transform& t = cell->GetTransform();
        t.SetLocalScale({kCellScale, kCellScale, 1.0f});
        // The pivot at the bottom edge keeps the foot of the cell in place while the entrance
        // changes its Y scale.
        if (km::RectTransform* rect = km::GetRectTransform(cell)) rect->SetPivot({0.5f, 0.0f});
        t.SetLocalPosition({kCellX[i], kCellY, 0.0f});
        cell->SetActive(false);
        ItemList.push_back(cell->GetHandle());
    }
    for (size_t i = 0; i < ItemList.size() && i < Datas.size(); ++i)
        if (RewardBoxItem* item = ItemList[i].Get()->GetComponent<RewardBoxItem>()) item->InitData(Datas[i]);

    // Everything is credited before any animation: closing early loses nothing.
    Credit(Datas, &MaxRewardWeapon);

    // Entrances start at 0, 0.4 and 0.8 s and take three steps of 0.1 s each, so the last one ends
    // at about 1.1 s, ahead of the step at 1.6 s. Each tween belongs to its cell, which is how
    // KillCellTweens finds it.
    for (size_t i = 0; i < ItemList.size(); ++i) {
        km::GameObject* cell = ItemList[i].Get();
        const km::Handle<km::GameObject> h = ItemList[i];
        km::Tweens::DelayedCall(cell, kCellStep * static_cast<double>(i), [h] {
            km::GameObject* c = h.Get();
            if (!c) return;
            c->SetActive(true);
            km::TweenHandle s = km::Tweens::Sequence(c);
            s.Append(km::Tweens::MoveLocalY(c, kCellDropY, kCellMove))
                .Append(km::Tweens::ScaleY(c, 1.0f, kCellMove))
                .Append(km::Tweens::ScaleY(c, kCellScale, kCellMove))
                .AppendCallback([h] {
                    km::GameObject* o = h.Get();
                    if (RewardBoxItem* item = o ? o->GetComponent<RewardBoxItem>() : nullptr)
                        item->UpdateWeaponData(item->Data.Count);
                });
        });
    }

    if (km::GameObject* fx = goFx.Get()) {
        km::Transform* fxParent = fx->GetTransform().GetParent();
        km::GameObject* left = km::Instantiate(*fx, fxParent);
        km::GameObject* right = km::Instantiate(*fx, fxParent);
        if (left && right) {
            const glm::vec3 p = fx->GetTransform().GetLocalPosition();
            const glm::vec3 e = km::math::EulerAngles(fx->GetTransform().GetLocalRotation());
            left->GetTransform().SetLocalPosition(p);
            left->GetTransform().SetLocalRotation(fx->GetTransform().GetLocalRotation());
            // The mirror image across the vertical axis: x and the turn about y change sign, so x
            // -300 with 30 degrees becomes x 300 with -30.
            right->GetTransform().SetLocalPosition({-p.x, p.y, p.z});
            right->GetTransform().SetLocalRotation(km::math::Euler(e.x, -e.y, e.z));
            left->SetActive(true);
            right->SetActive(true);
            go_fx_left = left->GetHandle();
            go_fx_right = right->GetHandle();
            PlayParticles(left);
            const km::Handle<km::GameObject> rh = go_fx_right;
            km::Tweens::DelayedCall(right, kRightFxDelay, [rh] { PlayParticles(rh.Get()); });
        }
    }

    const km::Handle<SlotMachineReward> me = GetHandleAs<SlotMachineReward>();
    // The button gets its listener here, not earlier, and the offer follows in the same step.
    // Nothing is paid at this point, so cancelling the step costs the player the offer but no
    // reward.
    TweenLTD = km::Tweens::DelayedCall(GetGameObject(), kBindDelay, [me] {
        SlotMachineReward* self = me.Get();
        if (!self) return;
        if (km::Button* b = self->BtnGet.Get())
            b->OnClick().Add([me] {
                if (SlotMachineReward* s = me.Get()) s->OnGetClick();
            });
        self->OnPurchaseClose();
    });
}

// Takes one id off the front on each call, offered or not, so a further call would move on to the
// next weapon. The dollars compared include those credited by this same draw, and an amount equal
// to the price is enough.
void SlotMachineReward::OnPurchaseClose() {
    if (MaxRewardWeapon.empty()) return;
    const int32_t id = MaxRewardWeapon.front();
    MaxRewardWeapon.erase(MaxRewardWeapon.begin());
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::WeaponDefine* row = tables ? tables->GetWeaponByid(id) : nullptr;
    if (row && corvane::Player::instance().dollars() >= row->price) {
        if (km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::ModelShowPanel)))
            if (RewardWeaponPanel* panel = obj->GetComponent<RewardWeaponPanel>()) panel->OnInit(id, nullptr);
    }
    // Reached whenever an id was taken, even if no panel opened. With an empty list the copies
    // stay until the popup goes.
    DestroyFx();
}

void SlotMachineReward::DestroyFx() {
    if (km::GameObject* fx = go_fx_left.Get()) km::GameObject::Destroy(fx);
    if (km::GameObject* fx = go_fx_right.Get()) km::GameObject::Destroy(fx);
    // Cleared so that a second call, as when OnDestroy follows OnGetClick, finds nothing left to
    // destroy.
    go_fx_left = {};
    go_fx_right = {};
}

void SlotMachineReward::KillCellTweens() {
    for (const km::Handle<km::GameObject>& h : ItemList)
        if (km::GameObject* c = h.Get()) km::Tweens::Kill(c);
    // The pending bind step belongs to the popup's own object, so killing the cells' tweens does
    // not reach it.
    TweenLTD.Kill();
}

void SlotMachineReward::OnGetClick() {
    DestroyFx();
    KillCellTweens();
    // Emptied only after KillCellTweens, which walks this list.
    ItemList.clear();
    km::GameObject::Destroy(GetGameObject());
}

// Repeats the cleanup for a popup that is destroyed without a press on its button.
void SlotMachineReward::OnDestroy() {
    DestroyFx();
    KillCellTweens();
}

// Only the template's own fields are registered; the lists and the effect handles are filled at
// run time.
KM_COMPONENT(SlotMachineReward, "SlotMachineReward", km::Field("Container", &SlotMachineReward::Container),
             km::Field("BtnGet", &SlotMachineReward::BtnGet), km::Field("goFx", &SlotMachineReward::goFx));

/*
 * Shows one equipment piece in a reusable cell and animates its count when fragments arrive.
 * OnInit binds the cell to a piece and draws its state at once; OnReceiveFragment later adds the
 * waiting fragments to the count that OnInit stored, so it needs that call first. Both report the
 * piece's state to the model by message, and a piece filled by the animation also asks the panel
 * to refresh.
 */
#include "weapons/MateEquipmentItem.h"

#include <algorithm>
#include <string>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/events/Messenger.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "weapons/GameMateCtrl.h"
#include "weapons/GameMatePanel.h"

namespace {

void SetShown(km::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

// Gives the object of a component handle, or null when the component is gone, which SetShown
// accepts.
template <class T>
km::GameObject* ObjectOf(const km::Handle<T>& h) {
    T* c = h.Get();
    return c ? c->GetGameObject() : nullptr;
}

}  // namespace

void MateEquipmentItem::ShowComplete(bool complete) {
    SetShown(ObjectOf(imgCollectComplete), complete);
    SetShown(ObjectOf(mSlider), !complete);
    SetShown(textTrans.Get(), !complete);
}

void MateEquipmentItem::OnInit(const corvane::MateEquipmentDefine* equipment, int32_t equipedCount,
                               const corvane::GameMateDefine* gameMate, GameMatePanel* panel) {
    // A tween left from the previous piece would keep moving the slider over the values set below.
    km::Tweens::Kill(ltd);
    ltd = {};
    gameMatePanel = panel ? panel->GetHandleAs<GameMatePanel>() : km::Handle<GameMatePanel>();
    mateEquipment = equipment;
    curCount = equipedCount;
    // OnInit runs again on each reuse of the cell, so the flag keeps one click from broadcasting
    // several times.
    if (!clickWired_)
        if (km::Button* b = GetGameObject()->GetComponent<km::Button>()) {
            clickWired_ = true;
            const km::Handle<MateEquipmentItem> me = GetHandleAs<MateEquipmentItem>();
            b->OnClick().Add([me] {
                MateEquipmentItem* cell = me.Get();
                // The piece is read at click time, so the single handler follows the cell from
                // piece to piece.
                if (cell && cell->mateEquipment)
                    km::Messenger::Broadcast<int32_t>(kShowEquipOrigin, cell->mateEquipment->ID);
            });
        }
    // With no piece the cell keeps its earlier look, and clicks do nothing because `mateEquipment`
    // is null.
    if (!equipment) return;
    if (panel)
        if (km::Image* i = icon.Get()) i->SetSprite(panel->LoadSprite(equipment->iconName));
    const corvane::Player& player = corvane::Player::instance();
    // Owning the mate is enough for the complete mark, whatever the fragment counts say.
    const bool owned = gameMate && player.MateState(gameMate->ID) == corvane::data::MateOwn;
    const bool complete =
        player.GetTempEquipmentFragments(equipment->ID) <= 0 && equipedCount >= equipment->maxFragmentCount;
    if (owned || complete) {
        ShowComplete(true);
        km::Messenger::Broadcast<int32_t, bool>(GameMateCtrl::kSetMateEquipment, equipment->ID, true);
        return;
    }
    ShowComplete(false);
    if (km::Text* t = textCur.Get()) t->SetText(std::to_string(equipedCount));
    if (km::Text* t = textAll.Get()) t->SetText("/" + std::to_string(equipment->maxFragmentCount));
    // The slider holds a share of the maximum: 3 of 12 gives 0.25. A maximum of 0 counts as full
    // and avoids dividing by zero.
    if (km::Slider* s = mSlider.Get())
        s->SetValue(equipment->maxFragmentCount > 0
                        ? static_cast<float>(equipedCount) / static_cast<float>(equipment->maxFragmentCount)
                        : 1.0f);
    km::Messenger::Broadcast<int32_t, bool>(GameMateCtrl::kSetMateEquipment, equipment->ID, false);
}

void MateEquipmentItem::OnReceiveFragment() {
    km::Tweens::Kill(ltd);
    ltd = {};
    if (!mateEquipment) return;
    const int32_t piece = mateEquipment->ID;
    const int32_t max = mateEquipment->maxFragmentCount;
    corvane::Player& player = corvane::Player::instance();
    // The temporary count must be read before the release on the next line, which clears it from
    // the record.
    curCount += player.GetTempEquipmentFragments(piece);
    player.ReleaseTempFragments(piece);
    // Surplus fragments are cut off: 3 shown plus 4 arriving with a maximum of 5 gives 7, kept as
    // 5, so the slider goes from 0.6 to 1. The inner max keeps the upper bound from falling below
    // 0, which clamp requires.
    curCount = std::clamp(curCount, 0, std::max(max, 0));
    if (km::Text* t = textCur.Get()) t->SetText(std::to_string(curCount));
    if (km::Text* t = textAll.Get()) t->SetText("/" + std::to_string(max));
    // Starting from the slider's present value avoids a jump when a new arrival replaces a running
    // tween.
    const float from = mSlider.Get() ? mSlider.Get()->GetValue() : 0.0f;
    const float to = max > 0 ? static_cast<float>(curCount) / static_cast<float>(max) : 1.0f;
    const km::Handle<MateEquipmentItem> me = GetHandleAs<MateEquipmentItem>();
    ltd = km::Tweens::Value(
              from, to, kSliderSeconds,
              [me](float v) {
                  if (MateEquipmentItem* cell = me.Get())
                      if (km::Slider* s = cell->mSlider.Get()) s->SetValue(v);
              },
              GetGameObject())
              .OnComplete([me, piece] {
                  MateEquipmentItem* cell = me.Get();
                  // The piece is compared with the one captured at the start, so a cell since
                  // given another piece isn't marked complete for the old one.
                  if (!cell || !cell->mateEquipment || cell->mateEquipment->ID != piece) return;
                  // A piece still short of its maximum ends here with its count and slider left
                  // showing.
                  if (cell->curCount < cell->mateEquipment->maxFragmentCount) return;
                  cell->ShowComplete(true);
                  // The model learns of the finished piece before the panel is told to refresh.
                  km::Messenger::Broadcast<int32_t, bool>(GameMateCtrl::kSetMateEquipment, piece, true);
                  km::Messenger::Broadcast(GameMatePanel::kSetGameMateInfo);
              });
}

void MateEquipmentItem::OnDestroy() {
    km::Tweens::Kill(ltd);
}

KM_COMPONENT(MateEquipmentItem, "MateEquipmentItem", km::Field("icon", &MateEquipmentItem::icon),
             km::Field("textTrans", &MateEquipmentItem::textTrans),
             km::Field("textCur", &MateEquipmentItem::textCur),
             km::Field("textAll", &MateEquipmentItem::textAll),
             km::Field("mSlider", &MateEquipmentItem::mSlider),
             km::Field("imgCollectComplete", &MateEquipmentItem::imgCollectComplete));

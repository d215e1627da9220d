/*
 * Turns one reward into the look of a ring cell and answers the machine's highlight and completion
 * calls. InitState switches the icon and text groups by reward kind; both fragment kinds then
 * share the ending that sets picture, count and background, while dollars finish inside their own
 * case. UpdateComplete starts a pulse whose handle is kept, so that a repeat or the cell's
 * destruction can stop it.
 */
#include "rewards/SlotMachineItem.h"

#include <string>

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/res/Resources.h"
#include "engine/tween/Tweens.h"
#include "frame/res/ResourcePaths.h"
#include "frame/sound/SoundManager.h"
#include "shooting/hud/WeaponBarRes.h"
#include "ui/widgets/HandleSteps.h"

namespace {

void SetText(const km::Handle<km::Text>& text, int32_t value) {
    if (km::Text* t = text.Get()) t->SetText(std::to_string(value));
}

}  // namespace

void SlotMachineItem::ShowBackground(int which) {
    // All three are written on each call, so a cell that is filled again cannot keep its earlier
    // background beside the new one.
    SetActive(IconB, which == 0);
    SetActive(IconA, which == 1);
    SetActive(IconS, which == 2);
}

void SlotMachineItem::InitState(const RewardItemData& data, int32_t id) {
    // Stored before the look is built, because SlotMachineView::RewardsOf reads both when it pays:
    // a cell whose picture cannot be found still pays its reward.
    Id = id;
    Data = data;
    km::Image* picture = nullptr;
    km::SpriteRef sprite;
    switch (data.Type) {
        case RewardItemType::MateFragments: {
            corvane::TableData* tables = DataManager::Instance().csvData.get();
            const corvane::MateEquipmentDefine* row =
                tables ? tables->GetMateEquipmentByID(data.Id) : nullptr;
            SetActive(Icon, false);
            if (km::Image* w = IconWeapon.Get()) w->GetGameObject()->SetActive(false);
            if (km::Image* e = IconEquipment.Get()) e->GetGameObject()->SetActive(true);
            SetActive(StateTxt, false);
            SetActive(StateImgTxt, true);
            // A failed load leaves the pointer null, so the next mate piece given to this cell
            // tries again.
            if (!m_spriteAtlas)
                m_spriteAtlas = km::Resources::Load<km::AtlasAsset>(ResourcePaths::MateIconAtlas);
            if (!m_spriteAtlas || !row) return;
            sprite = km::AssetPayload<km::Sprite>::From(m_spriteAtlas->GetSprite(row->iconName));
            picture = IconEquipment.Get();
            break;
        }
        case RewardItemType::WeaponFagments:
            SetActive(Icon, false);
            if (km::Image* w = IconWeapon.Get()) w->GetGameObject()->SetActive(true);
            SetActive(StateTxt, false);
            SetActive(StateImgTxt, true);
            sprite = WeaponBar::SpriteOf(WeaponBar::DiagramPath(data.Id));
            picture = IconWeapon.Get();
            break;
        case RewardItemType::Dollars:
            SetActive(Icon, true);
            if (km::Image* w = IconWeapon.Get()) w->GetGameObject()->SetActive(false);
            SetActive(StateTxt, true);
            SetActive(StateImgTxt, false);
            SetText(StateTxt_Txt, data.Count);
            // Dollars return here because the shared ending grades by fragment counts: 500 dollars
            // are IconB here but would be IconS there.
            ShowBackground(data.Count < 1000 ? 0 : data.Count < 2000 ? 1 : 2);
            return;
        case RewardItemType::None:
            return;
    }
    // An empty image handle skips the picture alone; the count and background below are still set.
    if (picture) {
        picture->SetSprite(std::move(sprite));
        // The native size comes from the sprite, so it has to follow SetSprite.
        picture->SetNativeSize();
    }
    SetText(StateImgTxt_Txt, data.Count);
    ShowBackground(data.Count <= 2 ? 0 : data.Count <= 4 ? 1 : 2);
}

void SlotMachineItem::UpdateSelect(bool able) {
    SetActive(SelectImg, able);
}

void SlotMachineItem::UpdateComplete(bool able) {
    SetActive(CompleteImg, able);
    SetActive(CompleteMask, able);
    Qel::Sound::SoundManager::Instance().Play(
        std::string(Qel::Sound::SoundEnumName(Qel::Sound::SoundEnum::SE_GETCURRENCY)),
        Qel::Sound::MuteType::SoundEff, false, 1.0f);
    // A pulse still running is stopped first, or two sequences would write the scale at the same
    // time.
    pulse_.Kill();
    km::GameObject* obj = GetGameObject();
    // The current z is passed through both steps, so the pulse changes x and y alone.
    const float z = obj->GetTransform().GetLocalScale().z;
    pulse_ = km::Tweens::Sequence(obj);
    pulse_.Append(km::Tweens::Scale(obj, {kPulseScale, kPulseScale, z}, kPulseSeconds))
        .Append(km::Tweens::Scale(obj, {1.0f, 1.0f, z}, kPulseSeconds));
}

void SlotMachineItem::OnDestroy() {
    pulse_.Kill();
}

KM_COMPONENT(SlotMachineItem, "SlotMachineItem", km::Field("IconB", &SlotMachineItem::IconB),
             km::Field("IconA", &SlotMachineItem::IconA), km::Field("IconS", &SlotMachineItem::IconS),
             km::Field("SelectImg", &SlotMachineItem::SelectImg),
             km::Field("CompleteImg", &SlotMachineItem::CompleteImg),
             km::Field("CompleteMask", &SlotMachineItem::CompleteMask),
             km::Field("Icon", &SlotMachineItem::Icon), km::Field("IconWeapon", &SlotMachineItem::IconWeapon),
             km::Field("IconEquipment", &SlotMachineItem::IconEquipment),
             km::Field("StateTxt", &SlotMachineItem::StateTxt),
             km::Field("StateTxt_Txt", &SlotMachineItem::StateTxt_Txt),
             km::Field("StateImgTxt", &SlotMachineItem::StateImgTxt),
             km::Field("StateImgTxt_Img", &SlotMachineItem::StateImgTxt_Img),
             km::Field("StateImgTxt_Txt", &SlotMachineItem::StateImgTxt_Txt));

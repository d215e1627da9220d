/*
 * Fills and shows a popup about one mate piece whenever its event arrives. Start hides the object
 * but leaves a messenger listener behind, and that listener brings the popup back through OnInit.
 * OnInit reads the piece's table row and the player's fragment count, fills the labels, slider and
 * icon, and activates the object last. OnClickClose only deactivates it, so the same object serves
 * the next event.
 */
#include "weapons/EquipmentOriginInfo.h"

#include <string>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/events/Messenger.h"
#include "engine/res/Resources.h"
#include "engine/tween/Tweens.h"
#include "frame/res/ResourcePaths.h"
#include "frame/sound/SoundManager.h"
#include "weapons/MateEquipmentItem.h"

void EquipmentOriginInfo::Start() {
    GetGameObject()->SetActive(false);
    if (km::Image* light = lightImg.Get())
        km::Tweens::RotateAroundLocal(light->GetGameObject(), {0.0f, 0.0f, 1.0f}, kLightDegrees,
                                      kLightSeconds)
            .SetLoops(-1);
    km::Messenger::MarkAsPermanent(MateEquipmentItem::kShowEquipOrigin);
    // The callbacks hold a handle instead of `this`, so one that runs after the component is gone
    // finds null and does nothing.
    const km::Handle<EquipmentOriginInfo> me = GetHandleAs<EquipmentOriginInfo>();
    listener_ = km::Subscription(
        km::Messenger::AddListener<int32_t>(MateEquipmentItem::kShowEquipOrigin, [me](const int32_t& id) {
            if (EquipmentOriginInfo* p = me.Get()) p->OnInit(id);
        }));
    if (km::Button* b = btnClose.Get())
        b->OnClick().Add([me] {
            if (EquipmentOriginInfo* p = me.Get()) p->OnClickClose();
        });
}

void EquipmentOriginInfo::OnDestroy() {
    listener_.Cancel();
}

void EquipmentOriginInfo::OnInit(int32_t Id) {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_TURN_OUT, false);
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::MateEquipmentDefine* row = tables ? tables->GetMateEquipmentByID(Id) : nullptr;
    // An unknown piece or an absent table ends here: the sound has been asked for, but the popup
    // keeps its earlier content and visibility.
    if (!row) return;
    const int32_t collected = corvane::Player::instance().GetEquipmentFragments(Id);
    if (km::Text* t = equipmentName.Get()) t->SetText(row->name);
    if (km::Text* t = text_cur.Get()) t->SetText(std::to_string(collected));
    if (km::Text* t = text_all.Get()) t->SetText("/" + std::to_string(row->maxFragmentCount));
    // Both counts become floats before dividing, so 15 of 20 gives 0.75 and not 0. A maximum of 0
    // or less counts as full, which avoids the division.
    float value = row->maxFragmentCount > 0
                      ? static_cast<float>(collected) / static_cast<float>(row->maxFragmentCount)
                      : 1.0f;
    if (km::Slider* s = mSlider.Get()) {
        s->SetValue(value);
        // Read back so that the test below goes by the value the slider really holds; without a
        // slider the computed ratio is used.
        value = s->GetValue();
    }
    if (km::Text* d = descriptionText.Get()) {
        d->GetGameObject()->SetActive(value != 1.0f);
        d->SetText(row->originDescription);
    }
    // Loaded on first use and kept for later pieces; a failed load is tried again on the next
    // call.
    if (!m_spriteAtlas)
        m_spriteAtlas = km::Resources::Load<km::AtlasAsset>(std::string(ResourcePaths::MateIconAtlas));
    if (m_spriteAtlas)
        if (auto sprite = m_spriteAtlas->GetSprite(row->iconName))
            if (km::Image* i = icon.Get()) i->SetSprite(km::AssetPayload<km::Sprite>::From(sprite));
    GetGameObject()->SetActive(true);
}

void EquipmentOriginInfo::OnClickClose() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
    GetGameObject()->SetActive(false);
}

KM_COMPONENT(EquipmentOriginInfo, "EquipmentOriginInfo",
             km::Field("equipmentName", &EquipmentOriginInfo::equipmentName),
             km::Field("text_cur", &EquipmentOriginInfo::text_cur),
             km::Field("text_all", &EquipmentOriginInfo::text_all),
             km::Field("icon", &EquipmentOriginInfo::icon),
             km::Field("btnClose", &EquipmentOriginInfo::btnClose),
             km::Field("mSlider", &EquipmentOriginInfo::mSlider),
             km::Field("lightImg", &EquipmentOriginInfo::lightImg),
             km::Field("descriptionText", &EquipmentOriginInfo::descriptionText),
             km::Op("OnClickClose", &EquipmentOriginInfo::OnClickClose));

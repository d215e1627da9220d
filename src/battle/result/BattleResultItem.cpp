/*
 * Shows one reward mark in the form of its type, in a reached or unreached state, and plays its
 * opening clip. Init has to come first, because State and Play both go by the type it stores.
 */
#include "battle/result/BattleResultItem.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "frame/sound/SoundManager.h"

km::GameObject* BattleResultItem::Part() const {
    switch (ItemType) {
        case SettleRewardType::Box:
            return Box.Get();
        case SettleRewardType::Key:
            return Key.Get();
        case SettleRewardType::Coin:
            return Coin.Get();
        case SettleRewardType::Weapon:
            return weapon.Get();
    }
    return nullptr;
}

void BattleResultItem::Init(int32_t index, SettleRewardType type) {
    Index = index;
    ItemType = type;
    // Hiding all four first means the template may arrive with any of them switched on.
    for (const km::Handle<km::GameObject>& h : {Box, Key, Coin, weapon})
        if (km::GameObject* o = h.Get()) o->SetActive(false);
    if (km::GameObject* part = Part()) part->SetActive(true);
}

void BattleResultItem::State(bool complete) {
    if (ItemType == SettleRewardType::Weapon) return;
    km::GameObject* part = Part();
    if (!part) return;
    km::Transform& t = part->GetTransform();
    // With complete false, child 0 gives (false == false) and shows while child 1 hides; with true
    // the two swap. The child count bound tolerates a mark with fewer children.
    for (int i = 0; i < 2 && i < t.GetChildCount(); ++i)
        t.GetChild(i)->GetGameObject()->SetActive((i == 1) == complete);
}

// Of the four types the box alone brings its sound; for key and coin marks
// BattleResultPanel::RewardAnim plays it.
void BattleResultItem::Play() {
    km::ClipPlayer* anim = Anim.Get();
    switch (ItemType) {
        case SettleRewardType::Box:
            Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_OPEN_BOX, false);
            if (anim) anim->Play(kBoxAni);
            break;
        case SettleRewardType::Coin:
            if (anim) anim->Play(kCoinAni);
            break;
        case SettleRewardType::Key:
            if (anim) anim->Play(kKeyAni);
            break;
        case SettleRewardType::Weapon:
            break;
    }
}

KM_COMPONENT(BattleResultItem, "BattleResultItem", km::Field("Box", &BattleResultItem::Box),
             km::Field("Key", &BattleResultItem::Key), km::Field("Coin", &BattleResultItem::Coin),
             km::Field("Anim", &BattleResultItem::Anim), km::Field("weapon", &BattleResultItem::weapon));

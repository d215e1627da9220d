/*
 * Fills a reward cell in one of two shapes: dollars with a plain count, or fragments with a
 * picture and a bar towards the row's maximum. InitData stores the data and sets the pictures,
 * then RefreshFragments reads the player's present count and writes the bar and the texts.
 * UpdateWeaponData repeats just that second step with a new count and adds a pulse, so it relies
 * on the Data that InitData left. The bar follows the player's record at the moment of the
 * refresh, so a grant has to be credited before the refresh that should show it.
 */
#include "rewards/box/RewardBoxItem.h"

#include <algorithm>
#include <string>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteAsset.h"
#include "engine/tween/Tweens.h"
#include "frame/res/ResourcePaths.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponRules.h"

namespace {

// Serves handles to components and to game objects alike, since both answer GetGameObject(); a
// part the template lacks is skipped.
template <class T>
void SetActive(const km::Handle<T>& c, bool on) {
    if (T* t = c.Get()) t->GetGameObject()->SetActive(on);
}

// Can be null, so the callers test it before looking up a row.
corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

}  // namespace

void RewardBoxItem::ShowBackground(int which) {
    // All three are set each time, so a cell filled again does not keep its earlier background.
    SetActive(Bg_B, which == 0);
    SetActive(Bg_A, which == 1);
    SetActive(Bg_S, which == 2);
}

void RewardBoxItem::InitData(const RewardItemData& data) {
    Data = data;
    switch (data.Type) {
        case RewardItemType::Dollars:
            SetActive(Progress, false);
            SetActive(LevelBack, false);
            SetActive(WeaponObj, false);
            SetActive(CountTxt, true);
            SetText(CountTxt, "x " + std::to_string(data.Count));
            SetActive(Icon_Dollar, true);
            SetActive(Icon_Weapon, false);
            ShowBackground(data.Count < 1000 ? 0 : data.Count < 2000 ? 1 : 2);
            // Dollars have no table row and no maximum, so the lookups and the progress step below
            // are skipped.
            return;
        case RewardItemType::WeaponFagments:
        case RewardItemType::MateFragments:
            SetActive(CountTxt, false);
            SetActive(WeaponObj, true);
            break;
        case RewardItemType::None:
            // Data is already replaced here, but the cell's look stays as it was.
            return;
    }
    corvane::TableData* tables = Tables();
    if (!tables) return;
    if (data.Type == RewardItemType::WeaponFagments) {
        const corvane::WeaponDefine* row = tables->GetWeaponByid(data.Id);
        if (!row) return;
        SetActive(LevelBack, true);
        WeaponRules::ShowGradeBadge(LevelImg.Get(), row->grade);
        ShowBackground(row->grade <= 1 ? 0 : row->grade == 2 ? 1 : 2);
        SetActive(Icon_Dollar, false);
        if (km::Image* icon = Icon_Weapon.Get()) {
            icon->GetGameObject()->SetActive(true);
            icon->GetGameObject()->GetTransform().SetLocalScale(
                {kWeaponIconScale, kWeaponIconScale, kWeaponIconScale});
            WeaponRules::ShowWeaponPicture(icon, data.Id);
        }
    } else {
        const corvane::MateEquipmentDefine* row = tables->GetMateEquipmentByID(data.Id);
        if (!row) return;
        SetActive(LevelImg, false);
        SetActive(Icon_Dollar, false);
        SetActive(Icon_Weapon, false);
        if (km::Image* icon = Icon_Equipment.Get()) {
            icon->GetGameObject()->SetActive(true);
            if (const auto atlas = km::Resources::Load<km::AtlasAsset>(ResourcePaths::MateIconAtlas)) {
                icon->SetSprite(km::AssetPayload<km::Sprite>::From(atlas->GetSprite(row->iconName)));
                // The size is taken from the sprite, so this has to follow SetSprite.
                icon->SetNativeSize();
            }
        }
    }
    RefreshFragments();
}

// Dollar and None cells return false before anything is written, so their texts and bars stay
// untouched.
bool RewardBoxItem::RefreshFragments() {
    corvane::TableData* tables = Tables();
    if (!tables) return false;
    const corvane::Player& player = corvane::Player::instance();
    int32_t current = 0;
    int32_t max = 0;
    std::string name;
    if (Data.Type == RewardItemType::WeaponFagments) {
        const corvane::WeaponDefine* row = tables->GetWeaponByid(Data.Id);
        if (!row) return false;
        current = player.GetFragmentCounts(Data.Id);
        max = row->maxFragmentCount;
        name = row->name;
    } else if (Data.Type == RewardItemType::MateFragments) {
        const corvane::MateEquipmentDefine* row = tables->GetMateEquipmentByID(Data.Id);
        if (!row) return false;
        current = player.GetEquipmentFragments(Data.Id);
        max = row->maxFragmentCount;
        name = row->name;
    } else {
        return false;
    }
    ShowProgress(current, max);
    SetText(WeaponTxt, "x " + std::to_string(Data.Count));
    SetText(weaponName, name);
    return true;
}

void RewardBoxItem::ShowProgress(int32_t current, int32_t max) {
    SetActive(Progress, true);
    SetActive(WeaponObj, true);
    // The cap makes a surplus read as complete: 130 fragments of 100 show "100/100" on the green
    // bar.
    current = std::min(current, max);
    const bool full = current == max;
    SetActive(Progress_Blue, !full);
    SetActive(Progress_Green, full);
    // One handle serves both bars, so a tween still running on the bar just hidden is stopped too.
    barTween_.Kill();
    const km::Handle<km::GameObject>& bar = full ? Progress_Green : Progress_Blue;
    if (km::GameObject* b = bar.Get()) {
        // 30 of 120 gives 0.25. A maximum of 0 gives ratio 0 instead of a division by zero.
        const float ratio = max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
        barTween_ = km::Tweens::ScaleX(b, ratio, kBarSeconds);
    }
    SetText(Progress_Txt, std::to_string(current));
    SetText(Progress_Txt_all, "/" + std::to_string(max));
}

// Changes what is shown, not what the player owns. On a dollar cell Data.Count changes but
// CountTxt keeps its old text.
void RewardBoxItem::UpdateWeaponData(int32_t count) {
    Data.Count = count;
    RefreshFragments();
    textTween_.Kill();
    if (km::Text* t = WeaponTxt.Get()) {
        km::GameObject* obj = t->GetGameObject();
        textTween_ = km::Tweens::Sequence(obj);
        // The second step goes to scale 1 explicitly, so a pulse started after one was cut short
        // still ends at normal size. The whole pulse takes 0.4 s.
        textTween_.Append(km::Tweens::Scale(obj, {kPulseScale, kPulseScale, 1.0f}, kPulseSeconds))
            .Append(km::Tweens::Scale(obj, {1.0f, 1.0f, 1.0f}, kPulseSeconds));
    }
}

void RewardBoxItem::OnDestroy() {
    barTween_.Kill();
    textTween_.Kill();
}

// Names under which the template binds the parts. Data is not bound; it arrives through InitData.
KM_COMPONENT(RewardBoxItem, "RewardBoxItem", km::Field("LevelBack", &RewardBoxItem::LevelBack),
             km::Field("LevelImg", &RewardBoxItem::LevelImg),
             km::Field("Icon_Dollar", &RewardBoxItem::Icon_Dollar),
             km::Field("Icon_Weapon", &RewardBoxItem::Icon_Weapon),
             km::Field("Icon_Equipment", &RewardBoxItem::Icon_Equipment),
             km::Field("CountTxt", &RewardBoxItem::CountTxt),
             km::Field("WeaponTxt", &RewardBoxItem::WeaponTxt),
             km::Field("WeaponObj", &RewardBoxItem::WeaponObj),
             km::Field("Progress", &RewardBoxItem::Progress),
             km::Field("Progress_Blue", &RewardBoxItem::Progress_Blue),
             km::Field("Progress_Green", &RewardBoxItem::Progress_Green),
             km::Field("Progress_Txt", &RewardBoxItem::Progress_Txt),
             km::Field("Progress_Txt_all", &RewardBoxItem::Progress_Txt_all),
             km::Field("Bg_A", &RewardBoxItem::Bg_A), km::Field("Bg_B", &RewardBoxItem::Bg_B),
             km::Field("Bg_S", &RewardBoxItem::Bg_S), km::Field("weaponName", &RewardBoxItem::weaponName));

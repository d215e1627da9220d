/*
 * Plays the opening of one treasure box and credits its fragments. OpenBox fills the screen and
 * starts the clip, AfterAnimation then releases the slider, and Update moves it to its target.
 * From there a weapon whose fragments are complete goes to CreateWeapon, while a mate piece or an
 * incomplete weapon is credited when the close button is pressed. Until one of those two steps
 * runs, the new count lives only in mCurFragmentNum and the player's data is unchanged. Both steps
 * mark the box as opened.
 */
#include "weapons/treasure/TreasureAwardController.h"

#include <algorithm>
#include <string>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/res/SpriteAsset.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "frame/startup/MenuEntry.h"
#include "modes/dungeon/DungonAwardPictures.h"
#include "rewards/RewardWeaponPanel.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIGetTips.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"

namespace {

void Show(const km::Handle<km::GameObject>& obj, bool shown) {
    if (km::GameObject* o = obj.Get()) o->SetActive(shown);
}

corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

}  // namespace

void TreasureAwardController::Awake() {
    if (km::GameObject* cam = km::GameObject::Find(kCamera))
        if (km::Camera* c = cam->GetComponent<km::Camera>())
            if (km::Canvas* canvas = GetGameObject()->GetComponent<km::Canvas>())
                canvas->worldCamera = c->GetHandleAs<km::Camera>();
    const km::Handle<TreasureAwardController> me = GetHandleAs<TreasureAwardController>();
    if (km::Button* b = closeBtn.Get()) {
        b->OnClick().Add([me] {
            if (TreasureAwardController* c = me.Get()) c->OnCloseBtnClick();
        });
        // The colour as built is kept because OnComplete puts it back before it starts the fade.
        if (km::Image* image = b->GetGameObject()->GetComponent<km::Image>()) mCloseBtnColor = image->color;
    }
}

// The first row with this gunID wins. The pointer leads into the table, and OpenBox copies the row
// rather than keeping it.
const corvane::TreasureBoxDefine* TreasureAwardController::GetTreasureBoxData(int32_t gunId) {
    corvane::TableData* tables = Tables();
    if (!tables) return nullptr;
    for (const corvane::TreasureBoxDefine& row : tables->TreasureBox)
        if (row.gunID == gunId) return &row;
    return nullptr;
}

// This is also false when there is no row, so !IsPiece() alone does not mean a weapon; callers on
// the weapon path test boxData as well.
bool TreasureAwardController::IsPiece() const {
    return boxData && boxData->treasureDropType != static_cast<int>(Global::TreasureDropType::WeaponFragment);
}

void TreasureAwardController::OpenBox(int32_t gunID, int32_t addFragment, int32_t boxIndex) {
    mGunID = gunID;
    mBoxIndex = boxIndex;
    const corvane::TreasureBoxDefine* row = GetTreasureBoxData(gunID);
    boxData = row ? std::optional<corvane::TreasureBoxDefine>(*row) : std::nullopt;
    corvane::TableData* tables = Tables();
    corvane::Player& player = corvane::Player::instance();
    km::Image* icon = gunIcon.Get();
    // An unknown gunID is logged but does not stop the screen: the box still opens, and
    // AfterAnimation then offers the close button.
    if (!boxData) {
        km::Log::Error("Exit erro data:TreasureAwardController:OpenBox" + std::to_string(gunID));
    } else {
        int32_t before = 0;
        if (IsPiece()) {
            const auto* piece = tables ? tables->GetMateEquipmentByID(gunID) : nullptr;
            if (icon && piece)
                if (const auto atlas =
                        km::Resources::Load<km::AtlasAsset>(std::string(ResourcePaths::MateIconAtlas)))
                    icon->SetSprite(km::AssetPayload<km::Sprite>::From(atlas->GetSprite(piece->iconName)));
            mMaxFragmentNum = piece ? piece->maxFragmentCount : 0;
            before = player.GetEquipmentFragments(gunID);
            SetText(fragmentName, piece ? piece->name : std::string());
            // The badges stand for weapon grades, which a mate piece does not have, so all of them
            // are hidden.
            for (const auto& badge : gunLevels)
                Show(badge, false);
            if (icon) {
                // In glm's quaternion constructor w comes first, so this is the identity: pieces
                // stand upright, while weapons below are turned by -40 degrees about z.
                icon->GetGameObject()->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                icon->GetGameObject()->GetTransform().SetLocalScale(glm::vec3(1.2f));
            }
        } else {
            const auto* weapon = tables ? tables->GetWeaponByid(gunID) : nullptr;
            DungonAwardPictures::SetWeaponPicture(gunIcon, gunID);
            mMaxFragmentNum = weapon ? weapon->maxFragmentCount : 0;
            before = player.GetFragmentCounts(gunID);
            SetText(fragmentName, weapon ? weapon->name : std::string());
            // Only the badge whose index equals the weapon's grade is shown; without a weapon row
            // none is.
            for (size_t i = 0; i < gunLevels.size(); ++i)
                Show(gunLevels[i], weapon && static_cast<int32_t>(i) == weapon->grade);
            if (icon) {
                icon->GetGameObject()->GetTransform().SetLocalRotation(
                    glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, -40.0f))));
                icon->GetGameObject()->GetTransform().SetLocalScale(glm::vec3(0.7f));
            }
        }
        SetText(maxFragment, "/" + std::to_string(mMaxFragmentNum));
        // The count shown is what the player holds plus what the box gives. Holding 12 of 20 and
        // gaining 5 gives 17, so the slider starts at 12 / 20 = 0.6 and runs to 0.85. Gaining 10
        // gives 22, which is complete, and the slider is put at 1 at once.
        mCurFragmentNum = addFragment + before;
        SetText(curFragment, std::to_string(mCurFragmentNum));
        const float max = static_cast<float>(std::max(mMaxFragmentNum, 1));
        if (mCurFragmentNum >= mMaxFragmentNum) {
            mSliderPercent = 1.0f;
            if (km::Slider* slider = s.Get()) slider->SetValue(1.0f);
        } else {
            mSliderPercent = static_cast<float>(mCurFragmentNum) / max;
            if (km::Slider* slider = s.Get()) slider->SetValue(static_cast<float>(before) / max);
        }
        if (icon) icon->SetNativeSize();
    }
    // Box numbers count from 1, so box 2 uses sprite 1, and 0 or less falls back to the first
    // sprite. A number past the end of a list leaves that image unchanged.
    const size_t box = static_cast<size_t>(std::max(boxIndex - 1, 0));
    if (km::Image* image = boxClose.Get(); image && box < boxSp_close.size())
        image->SetSprite(boxSp_close[box]);
    if (km::Image* image = boxOpen.Get(); image && box < boxSp_open.size()) image->SetSprite(boxSp_open[box]);
    if (km::Image* image = boxOpen.Get()) image->GetGameObject()->SetActive(false);
    // The button stays hidden until OnComplete, so the screen cannot be closed with it while the
    // clip is playing.
    if (km::Button* b = closeBtn.Get()) b->GetGameObject()->SetActive(false);
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_OPEN_BOX, false);
    km::ClipPlayer* player_ = anim.Get();
    if (player_) player_->Play(kOpenAni);
    // Without a clip player the wait is kAfterAni alone, so the later steps still happen.
    const float wait = (player_ ? player_->GetStateLength(kOpenAni) : 0.0f) + kAfterAni;
    const km::Handle<TreasureAwardController> me = GetHandleAs<TreasureAwardController>();
    km::Tweens::DelayedCall(GetGameObject(), wait, [me] {
        if (TreasureAwardController* c = me.Get()) c->AfterAnimation();
    });
}

// Only now may the slider move. The close button comes up at once for a mate piece or an
// incomplete weapon; for a complete weapon it is held back, because Update calls CreateWeapon once
// the slider arrives.
void TreasureAwardController::AfterAnimation() {
    if (km::Image* image = boxOpen.Get()) image->GetGameObject()->SetActive(false);
    isSliderUpdate = true;
    if (!boxData) {
        // No prize to credit: the close button is still the way back to the menu.
        OnComplete();
        return;
    }
    if (IsPiece() || mCurFragmentNum < mMaxFragmentNum) OnComplete();
}

void TreasureAwardController::Update() {
    const float dt = static_cast<float>(km::Time::DeltaTime());
    if (isSliderUpdate) {
        km::Slider* slider = s.Get();
        // The slider gains 1 per second, so 0.6 to 0.85 takes about a quarter of a second. With no
        // slider the value equals the target, and the finishing branch is reached in the first
        // frame.
        const float value = slider ? slider->GetValue() + dt : mSliderPercent;
        if (value >= mSliderPercent) {
            if (slider) slider->SetValue(mSliderPercent);
            // The flag is cleared before CreateWeapon, so the weapon is granted once per opening
            // and not again in the next frame.
            isSliderUpdate = false;
            if (boxData && !IsPiece() && mCurFragmentNum >= mMaxFragmentNum) CreateWeapon();
        } else if (slider) {
            slider->SetValue(value);
        }
    }
    if (isAlphaUpdate) {
        km::Image* image =
            closeBtn.Get() ? closeBtn.Get()->GetGameObject()->GetComponent<km::Image>() : nullptr;
        if (!image) {
            isAlphaUpdate = false;
        } else {
            // The alpha rises by the frame time, so the button takes about one second to fade in;
            // the cap keeps it from passing 1.
            image->SetAlpha(std::min(image->GetAlpha() + dt, 1.0f));
            if (image->GetAlpha() >= 1.0f) isAlphaUpdate = false;
        }
    }
}

// The button is active from the start of the fade, not from its end. The colour is restored first
// because it carries an alpha of its own, which the next call then sets to 0.
void TreasureAwardController::OnComplete() {
    km::Button* b = closeBtn.Get();
    if (!b) return;
    b->GetGameObject()->SetActive(true);
    if (km::Image* image = b->GetGameObject()->GetComponent<km::Image>()) {
        image->color = mCloseBtnColor;
        image->SetAlpha(0.0f);
    }
    isAlphaUpdate = true;
}

void TreasureAwardController::MarkBox() {
    corvane::Player& player = corvane::Player::instance();
    // Each box has one bit in the prize's state, counted from 0: box 3 goes to bit 2.
    player.SetTreasureState(mGunID, SetBit(player.GetTreasureState(mGunID), mBoxIndex - 1));
}

// Runs from Update when a weapon's fragments are complete, and turns one full set into the weapon.
void TreasureAwardController::CreateWeapon() {
    km::GameObject* panel = UnPackTemplates::Instantiate(std::string(ResourcePaths::ModelShowPanel));
    if (RewardWeaponPanel* p = panel ? panel->GetComponent<RewardWeaponPanel>() : nullptr)
        p->OnInitDirectWithTreasure(mGunID, GetGameObject());
    corvane::Player& player = corvane::Player::instance();
    corvane::Player::WriteScope batch(player);
    player.SetWeaponOwn(mGunID);
    // Only the full set is used up: 22 fragments with a maximum of 20 leave 2. The member is
    // lowered too, so if OnCloseBtnClick runs later it writes the same remainder and not the old
    // total.
    mCurFragmentNum -= mMaxFragmentNum;
    player.SetFragmentCounts(mGunID, mCurFragmentNum);
    MarkBox();
}

void TreasureAwardController::OnCloseBtnClick() {
    if (boxData) {
        corvane::Player& player = corvane::Player::instance();
        corvane::Player::WriteScope batch(player);
        if (IsPiece()) {
            // The gain is measured against what the player holds now: a shown count of 17 with 12
            // held adds 5. If the holding has already reached 17, nothing more is added.
            const int32_t added = mCurFragmentNum - player.GetEquipmentFragments(mGunID);
            player.AddEquipmentFragments(mGunID, added);
            UIManager::AddGetItem(added, mGunID, UIGetTips::GetItemType::AddMateEquipment);
            corvane::TableData* tables = Tables();
            const auto* piece = tables ? tables->GetMateEquipmentByID(mGunID) : nullptr;
            // The holding is read again after the addition, so the piece that fills the set
            // triggers the collection. A negative result from CollectAllEquipment means no unlock
            // is reported.
            if (piece && player.GetEquipmentFragments(mGunID) >= piece->maxFragmentCount) {
                const int32_t mate = player.CollectAllEquipment(mGunID);
                if (mate >= 0) GMSExt::OnMateUnlock(mate);
            }
        } else {
            // For weapons the whole count is written, not a difference, so repeating it would not
            // add the fragments twice.
            player.SetFragmentCounts(mGunID, mCurFragmentNum);
            UIManager::AddGetItem(0, mGunID, UIGetTips::GetItemType::AddWeaponEquipment);
        }
        MarkBox();
    }
    // Reached without a row as well: nothing is credited or marked then, but the player still gets
    // back to the menu. ReloadMap uses no member of this screen, so it can follow the Destroy
    // call.
    km::GameObject::Destroy(GetGameObject());
    ReloadMap();
}

void TreasureAwardController::ReloadMap() {
    Game::OpenMenuRoot();
}

KM_COMPONENT(TreasureAwardController, "TreasureAwardController",
             km::Field("gunLevels", &TreasureAwardController::gunLevels),
             km::Field("s", &TreasureAwardController::s),
             km::Field("gunIcon", &TreasureAwardController::gunIcon),
             km::Field("maxFragment", &TreasureAwardController::maxFragment),
             km::Field("curFragment", &TreasureAwardController::curFragment),
             km::Field("boxSp_close", &TreasureAwardController::boxSp_close),
             km::Field("boxSp_open", &TreasureAwardController::boxSp_open),
             km::Field("boxClose", &TreasureAwardController::boxClose),
             km::Field("boxOpen", &TreasureAwardController::boxOpen),
             km::Field("closeBtn", &TreasureAwardController::closeBtn),
             km::Field("anim", &TreasureAwardController::anim),
             km::Field("fragmentName", &TreasureAwardController::fragmentName),
             km::Op("OnCloseBtnClick", &TreasureAwardController::OnCloseBtnClick));

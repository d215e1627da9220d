/*
 * Shows either a heart or a row of energy cells on the score bar and plays the clips and sounds
 * for each. Init comes first, since it stores the crownPower that the cell index and the
 * completion test depend on. An orb enters through PlayFlyAnimation, whose move ends in
 * OnGetEnergon; that raises energyCount, which shifts NextCell one cell lower. The heart has its
 * own path: OnShootFinished breaks it once, and PlayFlyTargetLogoAni brings the red image back.
 * Callbacks that run later hold handles and look their objects up again, because those may be gone
 * by then.
 */
#include "ui/hud/CrownAccessInfo.h"

#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundManager.h"

namespace {

void PlayEffect(const char* name) {
    Qel::Sound::SoundManager::Instance().Play(name, Qel::Sound::MuteType::SoundEff, false, 1.0f);
}

void SetActive(km::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

km::GameObject* ObjectOf(const km::Handle<km::Image>& image) {
    km::Image* i = image.Get();
    return i ? i->GetGameObject() : nullptr;
}

}  // namespace

// Without a table or a row for `lv` it returns before touching a field or an object, so crownPower
// and the visible groups stay as they were.
WeaponType CrownAccessInfo::Init(int32_t lv) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* row = tables ? tables->GetLevelByID(lv) : nullptr;
    if (!row) return WeaponType::Riflt;
    crownPower = row->crownPower;
    const auto weapon = static_cast<WeaponType>(row->fittedWeapon);
    if (weapon == WeaponType::Riflt) {
        // Levels up to 3 put heart_gray2 on the go_heart_red image; level 4 and up put heart_red
        // there.
        if (km::Image* red = go_heart_red.Get()) red->SetSprite(lv <= 3 ? heart_gray2 : heart_red);
        if (km::Image* grey = go_heart_gray.Get()) grey->SetSprite(heart_gray);
        SetActive(go_heart.Get(), true);
        SetActive(go_energy.Get(), false);
        SetActive(ObjectOf(go_heart_red), true);
        SetActive(ObjectOf(go_heart_gray), false);
    } else if (weapon == WeaponType::Shotgun) {
        SetActive(go_heart.Get(), false);
        SetActive(go_energy.Get(), true);
        if (km::GameObject* parent = energyParent.Get()) {
            km::Transform& cells = parent->GetTransform();
            // Cells are hidden here and not shown: with crownPower 3 and six children, children 4
            // and 5 go off.
            for (int i = 0; i < cells.GetChildCount(); ++i)
                if (i > crownPower) cells.GetChild(i)->GetGameObject()->SetActive(false);
        }
    } else {
        // Another weapon value leaves both groups unchanged and is still returned to the caller.
        km::Log::Error(kError);
    }
    return weapon;
}

void CrownAccessInfo::OnShootFinished(const std::shared_ptr<PlayerInfo>& /*curPlayer*/, WeaponType type,
                                      bool isBelleDie) {
    // isDie is the latch that keeps later updates from playing the break again.
    if (type != WeaponType::Riflt || !isBelleDie || isDie) return;
    isDie = true;
    PlayEffect("SE_HEART_BROKEN");
    if (km::ClipPlayer* a = ani.Get()) a->Play(kHeartBrokenClip);
}

km::GameObject* CrownAccessInfo::NextCell() const {
    km::GameObject* parent = energyParent.Get();
    // With crownPower 3, energyCount 0, 1 and 2 give children 2, 1 and 0; at 3 the index is -1 and
    // the result is null.
    const int index = crownPower - energyCount - 1;
    if (!parent || index < 0 || index >= parent->GetTransform().GetChildCount()) return nullptr;
    return parent->GetTransform().GetChild(index)->GetGameObject();
}

void CrownAccessInfo::PlayFlyAnimation(ShootView* /*view*/, const std::shared_ptr<PlayerInfo>& curPlayer,
                                       km::GameObject* go) {
    km::GameObject* cell = NextCell();
    if (!go || !cell) return;
    // Scale and move take the same time, so the orb reaches full size as it lands. The follow-up
    // hangs on the move alone and so runs once.
    km::Tweens::Scale(go, glm::vec3(1.0f), kFlySeconds);
    const km::Handle<CrownAccessInfo> self = GetHandleAs<CrownAccessInfo>();
    const km::Handle<km::GameObject> orb = go->GetHandle();
    km::Tweens::Move(go, cell->GetTransform().GetPosition(), kFlySeconds).OnComplete([self, orb, curPlayer] {
        if (km::GameObject* o = orb.Get()) o->SetActive(false);
        if (CrownAccessInfo* c = self.Get()) c->OnGetEnergon(curPlayer);
    });
}

void CrownAccessInfo::OnGetEnergon(const std::shared_ptr<PlayerInfo>& /*curPlayer*/) {
    // The cell is looked up before the count rises. With crownPower 3 and energyCount 0 it is
    // child 2; after the increment NextCell would already give child 1.
    if (km::GameObject* cell = NextCell())
        if (auto* clip = cell->GetComponent<km::ClipPlayer>()) clip->Play(kCellClip);
    ++energyCount;
    if (energyCount < crownPower) return;
    // The delayed call captures a copy of the clip's handle, so its body does not read this
    // component.
    const km::Handle<km::ClipPlayer> clip = ani;
    corvane::Game::DelayedCall(
        [clip] {
            PlayEffect("SE_PITH_ON");
            if (km::ClipPlayer* a = clip.Get()) a->Play(kEnergyCollectedClip);
        },
        kCollectedDelay, this);
}

void CrownAccessInfo::PlayFlyTargetLogoAni(ShootView* /*view*/,
                                           const std::shared_ptr<PlayerInfo>& /*curPlayer*/,
                                           km::GameObject* go) {
    km::GameObject* red = ObjectOf(go_heart_red);
    if (!go || !red) return;
    km::Tweens::Scale(go, glm::vec3(1.0f), kFlySeconds);
    const km::Handle<km::GameObject> logo = go->GetHandle();
    const km::Handle<km::Image> redHeart = go_heart_red;
    const km::Handle<km::Image> greyHeart = go_heart_gray;
    // The heart's position is read once at launch; the logo does not follow a heart that moves
    // during the flight.
    km::Tweens::Move(go, red->GetTransform().GetPosition(), kFlySeconds)
        .OnComplete([logo, redHeart, greyHeart] {
            PlayEffect("SE_GETCURRENCY");
            if (km::GameObject* l = logo.Get()) l->SetActive(false);
            SetActive(ObjectOf(redHeart), true);
            SetActive(ObjectOf(greyHeart), false);
        });
}

// energyCount, crownPower and isDie are not listed: they are run-time state that starts from the
// initialisers in the class.
KM_COMPONENT(CrownAccessInfo, "CrownAccessInfo", km::Field("go_heart_red", &CrownAccessInfo::go_heart_red),
             km::Field("go_heart_gray", &CrownAccessInfo::go_heart_gray),
             km::Field("energyParent", &CrownAccessInfo::energyParent),
             km::Field("go_heart", &CrownAccessInfo::go_heart),
             km::Field("go_energy", &CrownAccessInfo::go_energy), km::Field("ani", &CrownAccessInfo::ani),
             km::Field("heart_red", &CrownAccessInfo::heart_red),
             km::Field("heart_gray", &CrownAccessInfo::heart_gray),
             km::Field("heart_gray2", &CrownAccessInfo::heart_gray2));

/*
 * Holds the non-template steps of the entry panels: closing after a clip, the box clip with its
 * delayed sound, the weapon picture and the stamina check; delayed work is tied to the object
 * passed in.
 */
#include "menu/entry/EntrySteps.h"

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "engine/tween/Tweens.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "menu/PhysicalContrl.h"

namespace entrysteps {

void CloseAfterClip(km::GameObject* panel, const km::Handle<km::ClipPlayer>& player, std::string_view clip) {
    km::ClipPlayer* a = player.Get();
    if (a && a->IsPlaying(clip)) return;
    // With no clip player the length is 0, so the panel is still destroyed, just without an
    // animation.
    const float length = a ? a->GetStateLength(clip) : 0.0f;
    if (a) a->Play(clip);
    const km::Handle<km::GameObject> self = panel->GetHandle();
    km::Tweens::DelayedCall(panel, length, [self] {
        if (km::GameObject* o = self.Get()) km::GameObject::Destroy(o);
    });
}

void PlayBoxOpenClip(km::GameObject* owner, const km::Handle<km::ClipPlayer>& box) {
    km::ClipPlayer* a = box.Get();
    // No player means no sound either, as the delay comes from the clip's length.
    if (!a) return;
    const float length = a->GetStateLength(kBoxOpenClip);
    a->Play(kBoxOpenClip);
    km::Tweens::DelayedCall(owner, length / 2.0f, [] {
        Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_BINGOBOARD, false);
    });
}

void ShowWeaponKind(const km::Handle<km::Image>& icon, int32_t level, const km::SpriteRef& rifle,
                    const km::SpriteRef& shotgun) {
    km::Image* image = icon.Get();
    if (!image) return;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* row = tables ? tables->GetLevelByID(level) : nullptr;
    if (row && row->fittedWeapon == 0) image->SetSprite(rifle);
    if (row && row->fittedWeapon == 2) image->SetSprite(shotgun);
    // Runs even when neither sprite was set, so the existing picture is resized too.
    image->SetNativeSize();
}

bool StaminaExhausted(km::GameObject* panel) {
    // Zero and negative values both count as exhausted. After a true answer the caller must leave
    // the panel alone.
    if (PhysicalContrl::physicalVaule() > 0) return false;
    UnPackTemplates::Instantiate(std::string(ResourcePaths::PhysicalVauleCountDownNew));
    km::GameObject::Destroy(panel);
    return true;
}

}  // namespace entrysteps

/*
 * Turns a level into the look of a reward track: SetButtonInfo picks the weapon pictures, works
 * out three milestones for the buttons, switches between cover and box, and starts the matching
 * idle clip through PlayAni. It returns the progress for the caller to animate, while PlayAni
 * returns a clip length the caller can wait for.
 */
#include "weapons/unlock/UnlockProgressInfo.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"

namespace {

void Show(const km::Handle<km::GameObject>& obj, bool on) {
    if (km::GameObject* o = obj.Get()) o->SetActive(on);
}

void Picture(const km::Handle<km::Image>& image, const std::vector<km::SpriteRef>& sprites, int32_t band) {
    km::Image* i = image.Get();
    if (!i || band >= static_cast<int32_t>(sprites.size())) return;
    // The native size is taken after the sprite is set, so the picture gets the size of the new
    // sprite and not of the previous one.
    i->SetSprite(sprites[static_cast<size_t>(band)]);
    i->SetNativeSize();
}

}  // namespace

int32_t UnlockProgressInfo::Band(int32_t lv) {
    if (lv <= 10) return 0;
    if (lv <= 20) return 1;
    if (lv <= 40) return 2;
    if (lv <= 60) return 3;
    return 4;
}

// Expects a level of 1 or more, as the block arithmetic counts from 1.
int32_t UnlockProgressInfo::SetButtonInfo(int32_t lv) {
    const int32_t band = Band(lv);
    Picture(gunLock, spritLock, band);
    Picture(gunOpen, spritOpen, band);
    level = lv;
    const int32_t block = lv <= 20 ? 10 : 20;
    const std::array<int32_t, 3> steps =
        block == 10 ? std::array<int32_t, 3>{3, 6, 9} : std::array<int32_t, 3>{6, 11, 16};
    // A remainder of 0 means the last level of a block, not the start of the next, so the base
    // steps back a whole block. Level 25 gives a 5, base 20, milestones 26, 31 and 36, and
    // progress 28. Level 40 gives a 0, the same base and milestones, and progress 133.
    const int32_t a = lv % block;
    const int32_t base = a > 0 ? lv - a : lv - block;
    for (size_t i = 0; i < steps.size(); ++i)
        milestones[i] = base + steps[i];
    const int32_t progress = a > 0 ? 7 * a - 7 : 7 * block - 7;
    const bool box = lv > 80;
    Show(goCover, !box);
    Show(goBox, box);
    PlayAni(box ? TreasureBoxAni::BoxIdle : TreasureBoxAni::CoverIdle);
    // The order matters: level_1 takes the lowest milestone and level_3 the highest.
    const std::array<km::Handle<UnlockLevelInfo>, 3> buttons{level_1, level_2, level_3};
    for (size_t i = 0; i < buttons.size(); ++i)
        if (UnlockLevelInfo* b = buttons[i].Get()) b->OnSetBtnInfo(milestones[i]);
    return progress;
}

float UnlockProgressInfo::PlayAni(TreasureBoxAni type) {
    const bool onBox = type == TreasureBoxAni::BoxIdle || type == TreasureBoxAni::BoxOpen;
    const char* clip = nullptr;
    switch (type) {
        case TreasureBoxAni::BoxIdle:
            clip = kBoxIdle;
            break;
        case TreasureBoxAni::BoxOpen:
            clip = kBoxOpen;
            break;
        case TreasureBoxAni::CoverIdle:
            clip = kCoverIdle;
            break;
        case TreasureBoxAni::CoverOpen:
            clip = kCoverOpen;
            break;
    }
    // Cover and box have separate players, so starting a clip on one does not stop a clip on the
    // other.
    km::ClipPlayer* player = onBox ? boxAni.Get() : coverAni.Get();
    if (!clip || !player) return 0.0f;
    if (player->IsPlaying()) player->Stop();
    player->Play(clip);
    return player->GetStateLength(clip);
}

KM_COMPONENT(
    UnlockProgressInfo, "UnlockProgressInfo", km::Field("boxAni", &UnlockProgressInfo::boxAni),
    km::Field("coverAni", &UnlockProgressInfo::coverAni), km::Field("goBox", &UnlockProgressInfo::goBox),
    km::Field("goCover", &UnlockProgressInfo::goCover), km::Field("level_1", &UnlockProgressInfo::level_1),
    km::Field("level_2", &UnlockProgressInfo::level_2), km::Field("level_3", &UnlockProgressInfo::level_3),
    km::Field("gunLock", &UnlockProgressInfo::gunLock), km::Field("gunOpen", &UnlockProgressInfo::gunOpen),
    km::Field("spritLock", &UnlockProgressInfo::spritLock),
    km::Field("spritOpen", &UnlockProgressInfo::spritOpen));

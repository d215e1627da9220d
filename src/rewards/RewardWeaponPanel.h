#pragma once
// RewardWeaponPanel: the screen that presents one weapon just earned ("UnPack/ModelShowPanel").
//
// Openers and modes:
//   OnInit(id, rewardBox)            card mode (slot machine popup: no box; reward box screen):
//                                    the fragments are made complete and the weapon buyable
//                                    (an owned weapon stays owned); affordable (dollars >= price)
//                                    shows Buy, else Next, which closes. Buy pays the price, makes
//                                    the weapon Own, plays "OnReceiveRewardModelAni" and, its
//                                    length plus 0.2 s later, turns to the model view with the
//                                    settle effects.
//   OnInitDirect(id)                 direct mode with the grant (the result screen, every tenth
//                                    level): fragments complete, Own, in use for its type; the
//                                    model view, "GIveWeaponDirectAni", UI_LEVELUP, the settle
//                                    effects at half the clip.
//   OnInitDirectWithTreasure(id, t)  direct mode without a grant (the treasure box screen `t`
//                                    grants it): nothing is written here.
// The openers' screens are passed as their objects. An id without a Weapon row writes nothing:
// one log line and the panel closes itself.
//
// Closing (the take button, or Next of an unaffordable card): SE_CHANGEWEAPON; the weapon becomes
// the one in use for its type only when it is owned (a card left unbought stays buyable and the
// player's weapon in use is kept); `goWeapon` is destroyed; a reward box screen that opened the
// panel is destroyed while the best level is below UIManager::boxRewardAdOpenLV (13); the panel
// destroys itself; a treasure box screen that opened it is destroyed and the menu root is built
// again (Game::OpenMenuRoot: "UnPack/GameRootNew", its background clip, "ready").
// When the panel goes, its pending delayed call is cancelled, `curWeapon` is shown again in card
// mode and hidden in direct mode, and the settle effects are destroyed. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "data/TableData.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/sound/SoundEnum.h"
#include "ui/widgets/ShopWeaponUI.h"

class RewardWeaponPanel : public km::Component {
public:
    static constexpr const char* kCompoundAni = "WeaponCompoundAni";
    static constexpr const char* kReceiveAni = "OnReceiveRewardModelAni";
    static constexpr const char* kDirectAni = "GIveWeaponDirectAni";
    static constexpr double kModelDelay = 0.2;

    // ---- set by code ----
    int32_t weaponId = 0;
    km::Handle<km::GameObject> rewardBoxView;
    km::Handle<km::GameObject> mTreasureCtrl;
    bool giveWeaponDirect = false;
    km::TweenHandle ltdescr;
    km::Handle<km::GameObject> go_fx_left;
    km::Handle<km::GameObject> go_fx_right;

    // ---- template ----
    km::Handle<km::Text> weaponName;
    km::Handle<km::Text> weaponNameModel;
    km::Handle<km::Text> fragmentCount;
    km::Handle<km::Text> price;
    km::Handle<km::Button> btn;
    km::Handle<km::Button> btnGet;
    km::Handle<km::GameObject> go_Next;
    km::Handle<km::GameObject> go_Buy;
    km::Handle<km::GameObject> point_Card;
    km::Handle<km::GameObject> point_Model;
    km::Handle<km::GameObject> goWeapon;
    km::Handle<km::GameObject> curWeapon;
    km::Handle<km::GameObject> goFx;
    km::Handle<km::ClipPlayer> mAni;
    km::Handle<km::GameObject> cardPoint;
    std::vector<km::Handle<km::Image>> mImageList;
    km::Handle<corvane::ShopWeaponUI> weaponUI;

    void OnInit(int32_t weaponId, km::GameObject* rewardBoxView);
    void OnInitDirect(int32_t weaponId);
    void OnInitDirectWithTreasure(int32_t weaponId, km::GameObject* treasureScreen);
    void OnClickBuy();
    void OnClickClose();
    // Plays the clip named like `sound` on the sound-effect mask (for animation events).
    void AnimtionEvent(Qel::Sound::SoundEnum sound);
    void CreatWeaponModel() {}
    void PlaySettleFx();

    void Awake() override;
    void OnDestroy() override;

private:
    // The row of `id`, or null after one log line naming `op` (and the panel then closes).
    const corvane::WeaponDefine* RowOrClose(int32_t id, const char* op);
    void BindButton(void (RewardWeaponPanel::*step)());
    void PlayDirect(const corvane::WeaponDefine& row);
};

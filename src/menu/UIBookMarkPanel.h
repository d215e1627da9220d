#pragma once
// UIBookMarkPanel: the menu's bar of five tabs ("Prefabs/UI/UIBookMarkPanel"): mates, weapons,
// combat (the menu root with its level map), talents and leaderboard. It is also the way other
// screens return to the menu: they create the bar, call OnInit and then OnClickBtnTargetPractice
// (or OnInitByType with a remembered tab). OnInit ends by deactivating the bar's object, and
// nothing activates it again: the tabs are reached only through these operations, whose lock
// rules and texts still apply.
//
// Tabs (clones of goItem named after their key, "BtnMate" .. "BtnLeaderboard"; children: 0 icon, whose first
// child is the mate tab's red dot, 1 divider, 2 label, 3 lock mark):
//   BtnMate 0 "GIRL"        the scene "Game_Mate"            open when maxlevel >= 500
//   BtnWeapon 1 "WEAPON"    "UnPack/BackpackPanelNew"        always locked
//   BtnTargetPractice 2 " COMBAT"  the menu root and "ready" never locked
//   BtnTalent 3 "TALENT"    "Prefabs/UI/TalentCanvas"        open when maxlevel >= 500
//   BtnLeaderboard 4 "LEADERBOARD"  nothing ("Comming Soon!") lock mark always shown
// A locked tab answers with an alert tip at the zero position and changes nothing else.
//
// Layout: W = screen width / the bar's horizontal scale; perItemWidth = W / 5; itemWidth = (W -
// maxWidth) / 4 with maxWidth = coefficient * perItemWidth; leftDisance = itemWidth / 2 - W / 2.
// HandleBtnState(sel) (false when sel is already selected) places the tabs left to right, the
// selected one maxWidth wide, gives the previous tab the plain look and the new one the selected
// look. RefreshLayout does the same from the current screen width for the selected tab.
//
// CheckOfSceneXChange(type): only while UIManager::preBtnType is BtnMate (the mate scene): the
// wanted tab is remembered, selected, and the scene "Game" is loaded (its entry builds a menu
// root); the calling tab operation then stops at its own HandleBtnState. `goPreContent` holds the
// last screen a tab opened and is destroyed when another tab opens its screen. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class UIBookMarkPanel : public km::Component {
public:
    enum class UIBtnType : int32_t {
        BtnMate = 0,
        BtnWeapon = 1,
        BtnTargetPractice = 2,
        BtnTalent = 3,
        BtnLeaderboard = 4,
        Max = 5
    };

    static constexpr int32_t MATE_OPEN_LEVEL = 500;
    static constexpr int32_t TALENT_OPEN_LEVEL = 500;
    static constexpr int32_t LEADERBOARD_OPEN_LEVEL = 4;
    static constexpr const char* BTN_MATE = "GIRL";
    static constexpr const char* BTN_WEAPON = "WEAPON";
    static constexpr const char* BTN_TARGET = " COMBAT";
    static constexpr const char* BTN_TALENT = "TALENT";
    static constexpr const char* BTN_LEADER_BOARD = "LEADERBOARD";
    static constexpr const char* kEnterAni = "BookMarkPanelAni";
    static constexpr const char* kLockedTip = "Complete stage {0} to unlock";
    static constexpr const char* kWeaponTip = "Get a new gun to unlock";
    static constexpr const char* kComingSoon = "Comming Soon!";

    std::map<UIBtnType, km::Handle<km::GameObject>> UIBtnDic;
    km::Handle<km::GameObject> goItem;
    float itemWidth = 0.0f;
    float perItemWidth = 0.0f;
    float height = 0.0f;
    float leftDisance = 0.0f;
    std::vector<km::SpriteRef> mBtnSpriteList;
    UIBtnType preType = UIBtnType::Max;
    float coefficient = 1.3f;
    km::SpriteRef btnBg;
    km::SpriteRef btnBgSelect;
    km::Handle<km::GameObject> goPreContent;
    km::Handle<km::ClipPlayer> mAni;
    bool canPlayeEnterAni = true;
    bool IsOpenMate = false;
    bool IsOpenWeaponShop = false;
    bool IsOpenTalent = false;
    bool IsOpenLeaderboard = false;

    float maxWidth() const { return coefficient * perItemWidth; }

    void OnInit();
    bool HandleBtnState(UIBtnType sel);
    void OnInitByType(UIBtnType type);
    void OnClickBtnMate();
    void OnClickBtnWeapon();
    void OnClickBtnTargetPractice();
    void OnClickBtnTalent();
    void OnClickLeaderboard();
    void RefreshLayout();
    static void RefreshLayoutByAndroid();
    void PlayEnterAni();
    void SetLockState();
    void CheckOfSceneXChange(UIBtnType type);
    static bool UnLockOtherWeapon() { return false; }

    // The tab of a key, null before OnInit.
    km::GameObject* Tab(UIBtnType type) const;

    void OnEnable() override;
    void Start() override;

private:
    void ComputeLayout();
    void PlaceTabs(UIBtnType sel);
    void PlainLook(km::GameObject* tab);
    void SelectedLook(km::GameObject* tab);
};

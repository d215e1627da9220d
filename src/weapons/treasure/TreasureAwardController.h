#pragma once
// TreasureAwardController: the box-opening screen "UnPack/TreasureCanvas". OpenBox(prize, added
// fragments, box number) shows the prize (a mate piece from the mate atlas, or the weapon's
// picture and grade badge) with its fragments before and after, plays the opening clip
// "TreasurePanelAni" and, its length + 0.3 s later, grows the slider to the new share.
//
// A weapon prize that reaches its maximum completes: the reward weapon panel shows it, the
// weapon is owned, the fragments above the maximum stay on it and the box's bit is set; that
// panel's close rebuilds the menu root. Any other prize shows the close button (fading in over
// 1 s): a mate piece is credited only then (as temporary fragments for the mate screen too,
// with EVT_MATE_UNLOCK when it completes a mate), a weapon prize's fragments are stored, the
// box's bit is set and the menu root is rebuilt. A prize id without a TreasureBox row (one
// error line) still gets the close button, which credits nothing and rebuilds the menu root, so
// the player is never left without a way back. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "data/TableData.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class TreasureAwardController : public km::Component {
public:
    static constexpr const char* kTemplate = "UnPack/TreasureCanvas";
    static constexpr const char* kOpenAni = "TreasurePanelAni";
    static constexpr const char* kCamera = "CameraShop";
    static constexpr float kAfterAni = 0.3f;

    std::vector<km::Handle<km::GameObject>> gunLevels;
    km::Handle<km::Slider> s;
    km::Handle<km::Image> gunIcon;
    km::Handle<km::Text> maxFragment;
    km::Handle<km::Text> curFragment;
    std::vector<km::SpriteRef> boxSp_close;
    std::vector<km::SpriteRef> boxSp_open;
    km::Handle<km::Image> boxClose;
    km::Handle<km::Image> boxOpen;
    km::Handle<km::Button> closeBtn;
    int32_t mGunID = 0;
    int32_t mCurFragmentNum = 0;
    int32_t mMaxFragmentNum = 0;
    int32_t mBoxIndex = 0;
    km::Handle<km::ClipPlayer> anim;
    bool isSliderUpdate = false;
    bool isAlphaUpdate = false;
    glm::vec4 mCloseBtnColor{1.0f};
    float mSliderPercent = 0.0f;
    km::Handle<km::Text> fragmentName;
    std::optional<corvane::TreasureBoxDefine> boxData;

    void OpenBox(int32_t gunID, int32_t addFragment, int32_t boxIndex);
    static const corvane::TreasureBoxDefine* GetTreasureBoxData(int32_t gunId);
    void OnComplete();
    void CreateWeapon();
    void OnCloseBtnClick();
    static void ReloadMap();
    static int32_t SetBit(int32_t a, int32_t bit) { return a | (1 << bit); }
    static bool CheckBit(int32_t a, int32_t bit) { return ((a >> bit) & 1) != 0; }
    static int32_t ClearBit(int32_t a, int32_t bit) { return a & ~(1 << bit); }

    void Awake() override;
    void Update() override;

private:
    bool IsPiece() const;
    void AfterAnimation();
    void MarkBox();
};

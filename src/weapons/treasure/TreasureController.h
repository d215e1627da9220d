#pragma once
// TreasureController: the collapsible treasure panel of the menu root ("UnPack/GameRootNew")
// with its three boxes. It shows only with the treasure switch on and best level 10 or more, and
// hides when no prize is open; it starts collapsed (only box 3, without its bar) at every build
// of the root. The open button expands it (boxes 1 and 2, the bars) and collapses it again. The
// prize tip ("SHOW_GUN_TIP", sent by a box that cannot be opened) shows the prize's picture and
// the box's fragments next to that box. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "data/TableData.h"
#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class GameView;
class TreasureBoxCtrl;

class TreasureController : public km::Component {
public:
    static constexpr int32_t unLockLevel = 10;
    static constexpr float openHeight = 510.0f;
    static constexpr float closeHeight = 240.0f;
    static constexpr float openBtnHeight = -440.0f;
    static constexpr float closeBtnHeight = -170.0f;

    km::Handle<km::GameObject> starIcon;
    km::Handle<km::GameObject> crownIcon;
    km::Handle<km::Text> allNumber;
    km::Handle<km::Button> openBtn;
    km::Handle<km::GameObject> gunTips;
    km::Handle<km::GameObject> arrowUp;
    km::Handle<km::GameObject> arrowDown;
    km::Handle<km::RectTransform> BgTran;
    std::vector<km::Handle<TreasureBoxCtrl>> boxArray;
    std::vector<km::Handle<km::GameObject>> gunLevels;
    km::Handle<km::Image> gunIcon;
    km::Handle<km::Text> fragmentNum;
    km::Handle<km::GameObject> redSign;
    km::Handle<GameView> gv;
    bool mIsOpen = false;
    km::Handle<km::RectTransform> mBtnRectTran;
    float mTipX = 0.0f;
    std::optional<corvane::TreasureBoxDefine> boxData;

    void RefreshBoxInfo();
    void RefreshRedSign();
    void OnClickOpenBtn();
    void ShowGunTip(int32_t gunID, int32_t fragmentCount, glm::vec3 pos);

    void Awake() override;
    void Start() override;

private:
    TreasureBoxCtrl* Box(size_t i) const;
    km::Subscription tipListener_;
};

#pragma once
// MapView: the menu's level map ("UnPack/Challenge_Map"). showChallenge(list, worker) lays the
// level list out on pages of scenery, page n standing PAGE_HEIGHT * n above page 0, and shows
// them through its recycling list (`scroller`, cells MapPage):
//   - the page layouts are the children of the layout root (MapItsmsPosRoot), each child's
//     children giving the cell positions in order; they are read once and the root destroyed;
//   - pages cycle through the layouts while entries remain, but no page is started once the
//     next entry's index reaches maxlevel + SHOW_MORE_COUNT (the last page started is full);
//     a layout without positions stops the building with one error line;
//   - the marker (CurLevelSign, in the content) stands over the next level (maxlevel + 1) and
//     the content is scrolled to bring it to CUR_LEVEL_IN_SCREEN_RATIO of the screen height
//     (to a third of it around the level just played when one is set);
//   - every frame the cloud fills the gap between the map's end and the screen's top and is
//     hidden when there is none.
// `mLevelText` shows the next level. Main thread only.

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/entry/EnterViewPanel.h"
#include "menu/entry/StageWrapperData.h"

namespace km {
class RectTransform;
}
class ScrollableAreaController;
class CurrencyAniCtrl;

class MapView : public km::Component {
public:
    static constexpr const char* kSignShow = "CurLevelSignShow";
    static constexpr const char* kSignJump = "CurLevelSignJump";
    static constexpr float kJumpAfter = 0.2f;

    float PAGE_HEIGHT = 0.0f;
    int SHOW_MORE_COUNT = 10;
    float CUR_LEVEL_IN_SCREEN_RATIO = 0.33333334f;
    km::Handle<ScrollableAreaController> scroller;
    km::Handle<km::RectTransform> ScreenSizeNode;
    km::Handle<km::RectTransform> MapItsmsPosRoot;
    km::Handle<km::RectTransform> CurLevelSign;
    km::Handle<km::RectTransform> Cloud;
    km::Handle<km::Image> NextPageBg;
    std::vector<std::vector<glm::vec2>> itemsPos;
    float contentHeight = 0.0f;
    km::Handle<km::Image> currLevel_Sign;
    km::SpriteRef sign;
    km::Handle<CurrencyAniCtrl> currencyAniCtrl;
    km::Handle<km::Text> mLevelText;

    void showChallenge(const std::vector<StageWrapperData>& list, EnterViewPanel::Loader worker);
    void InitItemsPos();
    void Update() override;
};

#pragma once
// Item displays of the actual-combat mode (no screen of the game uses them yet).
//
// ItemBuffController: an item slot. When created its button calls OnClickBtn and both level marks
// hide. InitData does nothing for an empty icon name; otherwise it keeps the item id and, when the
// atlas "UI/ItemIconAtlas" loads, shows the atlas sprite of that name (with showEffect the icon
// scales to 1.2 over 0.3 s and back to 1 over 0.3 s); level 1 shows `level1` only, level 2
// `level2` only, other levels leave the marks. OnClickBtn (an item id above 0): the tip opens
// under the slot's grandparent at (the horizontal or vertical offset, by
// UIManager::isHorizontalVersion) + the slot's local position, raised by its parent's local y,
// and the slot's button turns non-interactive until that tip closes.
//
// ItemTipsController: the item tip "UnPack/Dungeon/ItemTips". ShowItemTips clones it under the
// parent at the position and hands it the slot (SetItemDesc keeps it; the tip shows its template's
// text). The mask button closes it: the slot's button is interactive again and the tip is gone.
//
// ItemBuffTips: a buff tip whose `tips` object is placed at anchored position (0, -100) when made.

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace km {
class Transform;
class RectTransform;
}  // namespace km
namespace tarvo {
class TweenCanvasAlpha;
}

class ItemBuffController : public km::Component {
public:
    static constexpr const char* kAtlasPath = "UI/ItemIconAtlas";

    km::Handle<km::Image> itemIcon;
    km::Handle<km::GameObject> level1;
    km::Handle<km::GameObject> level2;
    km::Handle<km::Button> itemBtn;
    int32_t mItemId = 0;
    glm::vec3 mTipsOffset_v{100.0f, -80.0f, 0.0f};
    glm::vec3 mTipsOffset_h{160.0f, -80.0f, 0.0f};

    void Awake() override;
    void InitData(int32_t itemId, const std::string& icon, int32_t level, bool showEffect);
    void OnClickBtn();
};

class ItemTipsController : public km::Component {
public:
    static constexpr const char* kPath = "UnPack/Dungeon/ItemTips";

    km::Handle<km::Button> maskBtn;
    km::Handle<km::RectTransform> bg;
    km::Handle<km::Text> message;
    km::Handle<ItemBuffController> mItemBuff;

    void Awake() override;
    // The opened tip; null when the template is missing (or has no ItemTipsController).
    static ItemTipsController* ShowItemTips(int32_t itemID, km::Transform* parentTrans, const glm::vec3& pos,
                                            ItemBuffController* itemBuff);
    void SetItemDesc(int32_t languageID, ItemBuffController* itemBuff);
    void OnclickClose();
};

class ItemBuffTips : public km::Component {
public:
    km::Handle<ItemBuffController> itemBuff;
    km::Handle<km::Text> buffText;
    km::Handle<km::GameObject> tips;
    km::Handle<tarvo::TweenCanvasAlpha> tweenalpha;
    float tipsStopTime = 1.0f;

    void Awake() override;
};

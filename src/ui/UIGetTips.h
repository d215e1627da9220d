#pragma once
// UIGetTips: the got-item overlay ("UnPack/UIGetTips"). Each item pops up as an icon in a slot,
// plays its pop-up clip "MGetItemAni" (on child 0 of the item), then flies to where it belongs
// and vanishes; once `maxCount` items have arrived the overlay calls OnComplete and destroys
// itself. The opener sets `maxCount`, lays the slots out (InitPos) when it shows copied items,
// then shows each item (OnInIt or OnInitWeapon) and sets OnComplete, all in one frame.
//
// Item layout: child 0 of an item carries the clip player; under child 0, child 1 is the icon,
// child 2 a bullet item's count text, child 3 a whole-weapon item's count text.
//
// InitPos(count): count slot markers named "1".."count" under mTransContent; slot i sits in row
// ceil(i / columnCount), column i (first row) or i mod columnCount (columnCount for 0), at
// x = spacingX * (c - 1) - spacingX * (min(count, columnCount) - 1) / 2, y = heightY - spacingY *
// row: the first row is centred, every further row starts at its left edge.
//
// OnInIt(item, bulletEnd, weaponEnd, mateEnd): a weapon fragment (a copy of goWeaponItem, the
// weapon's diagram as its icon) or a mate piece (a copy of goMateItem, the atlas icon) goes to
// the next slot; bullets use goBulletItem in place with "+<count>". The end point of the item's
// type is a screen point converted into the overlay's rectangle ((0, 0) when that fails). The
// first "SE_SCORE_SHOW" of each item plays while nothing has arrived. After the pop-up clip a
// copy spins and shrinks over 0.5 s while moving there in 0.2 s; on arrival (with
// "SE_RESULT_TROPHY" while nothing had arrived) a copy is destroyed and counts at once, the
// bullet item first shrinks for 0.1 s. Type Other has no presentation and is not shown.
// OnInitWeapon(item): a whole weapon (a copy of goWeapon, count text "10") from the next slot to
// weaponEndPos (its world position taken as a screen point): after its clip it spins, shrinks
// over 0.8 s and moves in 0.5 s.
//
// Closing: checked every frame, when curindex > 0 and curindex >= maxCount. With fewer items
// shown than maxCount it never closes by itself. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace km {
class AtlasAsset;
}
struct UIGetItem;

class UIGetTips : public km::Component {
public:
    enum class GetItemType : int32_t {
        AddBullet = 0,
        AddMateEquipment = 1,
        AddWeaponEquipment = 2,
        Other = 3
    };

    static constexpr const char* kPopClip = "MGetItemAni";
    static constexpr const char* kAtlasPath = "SpriteAtlas/MateIcon";
    static constexpr const char* kWeaponCount = "10";

    // Set in the template; no operation reads them.
    km::Handle<km::Image> Icon;
    km::SpriteRef icon_bullet;
    km::SpriteRef icon_equipment;
    km::SpriteRef bullet_bg;
    km::SpriteRef equipment_bg;
    km::Handle<km::Image> bg;
    // Cancelled when the overlay is destroyed; nothing assigns it.
    km::TweenHandle ltd;
    km::Handle<km::GameObject> goBulletItem;
    km::Handle<km::GameObject> goWeaponItem;
    km::Handle<km::GameObject> goMateItem;
    km::Handle<km::GameObject> goWeapon;
    int32_t maxCount = 0;
    int32_t curindex = 0;
    km::Handle<km::RectTransform> mTransContent;
    km::Handle<km::GameObject> goPos;
    std::function<void()> OnComplete;
    km::Handle<km::RectTransform> weaponEndPos;
    int32_t tempIndex = -1;
    float heightY = 280.0f;
    float spacingX = 150.0f;
    float itemWidth = 136.0f;
    float spacingY = 100.0f;
    int32_t columnCount = 4;
    std::shared_ptr<const km::AtlasAsset> mSpriteAtlas;

    void InitPos(int32_t count);
    void OnInIt(const UIGetItem& item, const glm::vec2& endPos_bullet, const glm::vec2& endPos_Weapon,
                const glm::vec2& endPos_Mate);
    void OnInitWeapon(const UIGetItem& item);
    static km::SpriteRef GetWeaponIcon(int32_t id);
    km::SpriteRef GetMateEquipmentOIcon(int32_t id);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    glm::vec2 ToLocal(const glm::vec2& screen) const;
    glm::vec2 SlotPosition(int32_t index) const;
    // Shows the item, plays the pop-up sound while nothing has arrived; the clip's length.
    float Present(km::GameObject* item);
    void Arrived(km::GameObject* item, bool copied);
    static void SetIcon(km::GameObject* item, const km::SpriteRef& sprite);
    static void SetCountText(km::GameObject* item, int child, const std::string& text);
};

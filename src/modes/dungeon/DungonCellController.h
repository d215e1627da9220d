#pragma once
// DungonCellController: the view of one cell of the dungeon map (a copy of the map screen's cell
// template, named "Cell_<infoID>"). It draws the cell by state and kind, bobs in place, carries
// the player's stand marker and turns a touch on a selectable cell into its panel.
//
// Drawing (RefreshCell): every marker, label, overlay and icon is hidden first, then by state:
//   Stand    focus and stand marker (its bobbing restarted)
//   Select   selection marker (bobbing) and, but for Born and a cell without a kind, the kind
//            icon and its label ("Sniper", "Shootgun", "Gun", "Bullet", "Boss", "Boss", "Born")
//   CanSee   the grey kind icon and the dark overlay
//   Other    the dark overlay, and the grey kind icon only for a cell without a level that is
//            neither Sniper nor Shotgun (gun factories, bullet cells and bosses show from afar)
//   Passed   nothing
// Icon index by kind: Sniper 0, Shotgun 1, GunFactory 2, Bullet 3, the bosses boxIndex + 3, any
// other kind 0; Born has none, and an index past the icons shows none.
//
// A touch does something only on a Select cell: "UI_BUTTON", then by kind the battle entry panel
// ("Prefabs/UI/DungonLeveLEnter"; with every dungeon gun empty the alert "You have to no bullet
// for battle!" instead), the gun factory ("Prefabs/UI/DungonWeaponPanel") or the bullet supply
// ("Prefabs/UI/DungonBulletsPanel"), nothing for Born or a cell without a kind; the grid click
// is reported in every case. A panel whose template lacks its component is left uninitialised.
// A broken view keeps no cell and ignores touches. Main thread only.

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "modes/dungeon/DungonCell.h"

namespace km {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace km
namespace tarvo {
class TweenMoveRectTransformOffset;
}

class DungonCellController : public km::Component {
public:
    static constexpr const char* kNoBulletTip = "You have to no bullet for battle!";

    km::Handle<km::Button> openBtn;
    km::Handle<km::Image> floorBg;
    km::Handle<km::GameObject> floorBg_Black;
    km::Handle<km::GameObject> focusEffect;
    km::Handle<km::GameObject> selectEffect;
    km::Handle<km::GameObject> standEffect;
    std::vector<km::Handle<km::Image>> kindIcons;
    std::vector<km::Handle<km::Image>> kindIcons_gray;
    km::Handle<km::GameObject> kindInfoBg;
    km::Handle<km::Text> kindInfo;
    std::array<const char*, 7> kindInfos{};
    km::Handle<km::RectTransform> mRectTran;
    km::Handle<tarvo::TweenMoveRectTransformOffset> mCellMove;
    km::Handle<km::GameObject> chips;
    km::MaterialRef meltMat;
    km::Handle<tarvo::TweenMoveRectTransformOffset> mStandMove;
    km::Handle<tarvo::TweenMoveRectTransformOffset> mSelectMove;

    void Awake() override;

    void InitData(const DungonCell& cell);
    // Redraws for `cell`; nothing for null.
    void RefreshCell(const DungonCell* cell);
    void ShowKindIconByType(DungonType dType, bool isGray);
    void HideKindIcon();
    void HideCellInfo();
    void BrokenCell();
    void Resort(int index);
    // Moves the stand marker to the world position in 1 s, then calls back.
    void StandFlagMove(const glm::vec3& pos, std::function<void()> callback);
    glm::vec3 GetStandFlagPos() const;
    glm::vec2 GetCellPos() const;
    const DungonCell* GetCell() const { return mCell ? &*mCell : nullptr; }

    void OnPressOpenBtn();
    void EnterLevel();
    void EnterGunFactory();
    void OpenBulletBox();

    // The icon index of the cell's kind; -1 for Born and for no cell.
    int IconIndex() const;

private:
    static void StopBob(const km::Handle<tarvo::TweenMoveRectTransformOffset>& bob);
    static void RestartBob(const km::Handle<tarvo::TweenMoveRectTransformOffset>& bob);

    std::optional<DungonCell> mCell;
    km::TweenHandle standTween_;
};

#pragma once
// DungonLevelEnterPanel: the entry panel of a dungeon battle cell ("Prefabs/UI/DungonLeveLEnter",
// opened by the map's cell view with OnInit(level, cell info id)).
//
// OnInit fills it from the Level row: the score to reach (dungonCondition), the family picture
// (shotgun for fittedWeapon 2, rifle for 0, else unchanged; native size) and one copy of the
// reward row per reward text (the picture and count under the row's second child; texts that do
// not read are skipped, see DungonRewardText). Without a row nothing is filled and Enter is off.
//
// Enter ("UI_BUTTON"): when the level-entry guard is taken, nothing more. Else the battle
// parameters (arm 1, bow, crosshair and arrow 100, the level, the current hand, Play, target
// practice, the cell's info id), the music channel 0 faded out over 1 s, DungonManager::IsDungon
// set, and the battle loaded as a replay (LoadBattleField(level, 0, true)): a dungeon level is
// never on the level carousel, so the battle starts at once under the loading curtain. The panel
// stays until the scene changes.
//
// Close ("UI_BUTTON") plays "DungonDisappearAni" and destroys the panel after the clip's length;
// a panel destroyed earlier cancels that call. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"

namespace km {
class AtlasAsset;
class Button;
class ClipPlayer;
class Image;
class Text;
}  // namespace km
namespace corvane {
struct LevelDefine;
}

class DungonLevelEnterPanel : public km::Component {
public:
    static constexpr const char* kDisappearClip = "DungonDisappearAni";

    km::Handle<km::Text> textTargetScore;
    km::Handle<km::Button> btnEnter;
    int32_t levelId = 0;
    km::Handle<km::Button> btnClose;
    km::Handle<km::Image> weaponShow;
    km::SpriteRef weapon_rifle;
    km::SpriteRef weapon_shotgun;
    km::Handle<km::GameObject> goRewardItem;
    km::SpriteRef goldIcon;
    km::SpriteRef talentIcon;
    int32_t mCellIndex = 0;
    km::Handle<km::ClipPlayer> mAni;
    float aniLength = 0.0f;
    km::TweenHandle ltd;
    std::shared_ptr<const km::AtlasAsset> m_spriteAtlas;

    void Start() override;
    void OnDestroy() override;

    void OnInit(int32_t levelId, int32_t cellIndex);
    void HandleRewardData(const corvane::LevelDefine& level);
    void OnClickEnter();
    void OnClickClose();
};

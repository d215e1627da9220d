#pragma once
// DungonSettlePanel: the end of a dungeon battle ("Prefabs/UI/DungonSettlePanel"), opened by the
// shooting view with OnDungonSettle(the battle's player, whether the score reached the level's
// dungonCondition, the battle flow's continuation).
//
// Win: the win panel with the score and one row per reward text (picture and count under the
// row's first child, native size; unreadable texts skipped, see DungonRewardText). The grants
// (dollars, mate equipment fragments, weapon fragments as they are, never owning the weapon,
// talent points) and the won cell (the battle parameters' cell index as
// LastDungonLevelCellInfoID, applied by the map when it next opens) reach the player record in
// one write. After the clip "DungonSettleAni" plus 1 s, OnSettle: with interstitials allowed and
// one Loaded it shows (its close hides mButton, continues and logs the advert; mButton shows
// again 2 s later), else it continues at once. mButton continues too.
// Loss: the bullets left reported at once (FailureStatistics: 10 - used within 0..10, summed for
// the rifle family (weapon type 0) and the shotgun family (type 2) only), the loss panel 0.2 s
// later; it continues only through btnFailQuit.
// Both: EVT_RESULT_DUNGEON_LEVEL with "DUNGON_WIN" or "DUNGON_FAIL" and the shots spent.
//
// The continuation runs once, whichever way comes first: later ones (mButton, the timer, the
// advert's close, btnFailQuit) do nothing, and mButton is off after use. A panel destroyed early
// cancels its pending calls. Main thread only.

#include <functional>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/tween/TweenHandle.h"

namespace km {
class AtlasAsset;
class Button;
class RectTransform;
class Text;
}  // namespace km
namespace corvane {
struct LevelDefine;
}
namespace Qel::Data {
class PlayerProxy;
}
class PlayerInfo;

class DungonSettlePanel : public km::Component {
public:
    static constexpr const char* kSettleClip = "DungonSettleAni";
    static constexpr float kSettleExtra = 1.0f;
    static constexpr float kFailShow = 0.2f;
    static constexpr float kButtonBack = 2.0f;

    km::Handle<km::GameObject> goRewardItem;
    km::SpriteRef goldIcon;
    km::Handle<km::Text> score;
    km::SpriteRef talentIcon;
    km::Handle<km::RectTransform> transWin;
    km::Handle<km::RectTransform> tranFail;
    std::function<void()> doJob;
    km::Handle<km::Button> btnFailQuit;
    km::TweenHandle ltd;
    km::Handle<km::Button> mButton;
    Qel::Data::PlayerProxy* pProxy = nullptr;
    std::shared_ptr<const km::AtlasAsset> m_spriteAtlas;

    void Awake() override;
    void OnDestroy() override;

    void OnDungonSettle(std::shared_ptr<PlayerInfo> CurPlayer, bool isWin, std::function<void()> callBack);
    void HandleRewardData(const corvane::LevelDefine& level);
    void FailureStatistics();
    void OnSettle(std::function<void()> callBack);

private:
    // Runs the continuation the first time only.
    void Continue();

    std::shared_ptr<PlayerInfo> player_;
    bool continued_ = false;
    km::RoutineHandle buttonBack_;
};

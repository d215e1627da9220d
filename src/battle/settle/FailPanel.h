#pragma once
// FailPanel: the screen of a failed match ("UnPack/FailPanel"). It shows the score and clears the
// stored grade to None; Replay and Close both reload the failed battle's level at once (Replay
// with the replay flag and the carousel's auto-enter flag, Close as a normal entry), without the
// settlement panels or the result screen. The level is the battle parameters' chosen level when
// the panel opens: the global current level may already name the next level (a result-screen
// Replay stores L + 1 there), and a fail must reload the level that failed.
//
// The continuation handed over (the match's fail-to-quit step) is kept and never run: a failed
// match gets no result screen. OnPhysiclValueChange (a failed try's stamina charge) is called by
// nothing. Main thread only.

#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ShootView;
namespace Qel::Data {
class PlayerProxy;
}

class FailPanel : public km::Component {
public:
    km::Handle<km::Text> mTextLv;
    km::Handle<km::GameObject> mTrans;
    km::Handle<km::GameObject> mTransGrayHeart;
    km::Handle<km::Button> btnRePlay;
    km::Handle<km::Button> btnClose;
    std::function<void()> doJob;
    Qel::Data::PlayerProxy* pProxy = nullptr;
    km::Handle<ShootView> view;
    km::TweenHandle ltd;
    km::Handle<km::Text> scoreText;

    void OnInit(Qel::Data::PlayerProxy* proxy, ShootView* shootView, std::function<void()> callback);
    void OnClickReplay();
    void OnClickClose();
    static void JumpToScene(int32_t level, bool isReplay);
    // Reloads level `id` through the match's quit routine (nothing without a view): the global
    // current level becomes `id`; once the view has quit, unless a level entry is already under
    // way (PrventMultipleCall), the battle parameters are stored for `id`, sound channel 0 fades out
    // over 1 s and `id` loads without the replay flag.
    void Replay(int32_t id);
    void OnPhysiclValueChange();
    // The level the buttons reload.
    int32_t FailedLevel() const { return level_; }

    void Awake() override;
    void OnDestroy() override;

private:
    int32_t level_ = 0;
};

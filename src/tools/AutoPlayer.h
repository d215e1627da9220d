#pragma once
// AutoPlayer: the automatic player of headless runs (`kestrelmark --autoplay perfect|miss|FILE`).
// Every frame, as the frame loop's input system, it:
// - fires, whenever the match's shooter accepts a shot (ShotInjector::Accepts), the next shot
//   through the shot injector: "perfect" shoots the first target of the current round, in list
//   order, that is shown, alive, real, of controller type None and not a successor waiting for its
//   predecessor, at its highest-scoring listed collider (the first listed on a tie); without such
//   a target it fires nothing and looks again next frame. "miss" misses. A FILE holds a line per
//   level, `<level>: <shot> ...`, each shot `<row id>:<collider>` or `miss`; once a level's shots
//   run out it plays perfect; a planned shot at a target of the current round waits until that
//   target is shown; it fires nothing while the pause dialog holds the match. With a shotgun it
//   first brings the gun up and aims it (after a shot the gun comes back to idle, or up again
//   through a clip's fill), as a drag would;
// - taps, through the UI query's button resolver and the real pointer path, the first of these
//   that is shown, interactable and wired: the extra-shots offer's Continue, the fail panel's
//   Replay, a time-limited level's settlement receive button, the result screen's Next (its
//   Continue on a time-limited level, counted as a Next), the overlay's Start (once the next
//   shooting scene is placed), the entry panel's Play; at the award level, where Play shows
//   only after a roll, the roller once per panel and then the result view's Enter; the obstacle
//   cue's close button once its model is shown.
//   After a tap it waits half a second before the next one.
// With the offer set to Watch, the first extra-shots offer gets its watch button tapped instead
// (once in the run); that offer's Continue is tapped only once it is still open 6 s of real
// time later. Later offers get their Continue. A time-limited level's settlement then gets its
// double button tapped (each settlement once), and its receive only once the buttons are still
// live 6 s of real time later.
// With Watch it also takes the in-battle help window that a watched ad opens (its receive
// button); it never taps the help offer's own ad button.
// With a level limit N it stops (fires and taps nothing more) after the N-th Next; with the hold
// on it stops at the N-th result screen instead, leaving it open.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameSystems.h"
#include "engine/input/TouchSurface.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "tools/ShotInjector.h"

class EnterViewPanel;
class ObstacleInfo;
class Shooter;
class TargetObject;

class AutoPlayer {
public:
    enum class Mode { Perfect, Miss, File };
    // What it taps on the extra-shots offer.
    enum class Offer { Continue, Watch };
    static constexpr double kOfferWatchWait = 6.0;
    struct Shot {
        bool miss = true;
        ShotInjector::Hit hit;
    };

    // "perfect", "miss" or a FILE; none with `error` set for a file that cannot be read or has a
    // line that is not `<level>: <shot> ...`.
    static std::unique_ptr<AutoPlayer> Make(const std::string& spec, std::string& error);
    // Parses a FILE's text; none with `error` set ("line N: ...").
    static std::optional<std::map<int32_t, std::vector<Shot>>> Parse(const std::string& text,
                                                                     std::string& error);

    AutoPlayer() = default;
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;
    ~AutoPlayer();

    Mode mode() const { return mode_; }
    // Stop after the N-th Next (0: never).
    void SetLevelLimit(int n) { levelLimit_ = n; }
    // From `level` on (0: never), the result screen's Replay is tapped instead of Next (soak runs).
    void SetReplayFrom(int level) { replayFrom_ = level; }
    void SetOffer(Offer offer) { offer_ = offer; }
    // Leave the N-th result screen open instead of tapping its Next.
    void SetHoldLast(bool hold) { holdLast_ = hold; }
    // Registers it as the frame loop's input system; it must outlive the attachment.
    void AttachToFrameLoop();
    void DetachFromFrameLoop();
    // One frame: the shot (when the shooter accepts one), then the taps, then the frame's touches
    // handed to the input.
    void Step();
    // Step without handing the touches to the input: returns them, for a frame that merges them
    // with an input script's (the runner's `--input` with `--autoplay`;
    // km::InputScriptPlayer::SetExtraTouches). Its finger is 9.
    std::vector<km::Touch> Advance();
    int NextsTapped() const { return nexts_; }
    bool Stopped() const { return held_ || (levelLimit_ > 0 && nexts_ >= levelLimit_); }

    // The perfect shot at the current round; none when no target qualifies.
    static std::optional<ShotInjector::Hit> PerfectShot();

private:
    bool GunAimed(Shooter& shooter);
    void TryShoot();
    void TryTap();
    bool Tap(const std::string& path);
    std::optional<ShotInjector::Hit> NextHit(int32_t level, bool& miss);
    static bool Shown(int32_t rowId);

    Mode mode_ = Mode::Perfect;
    // A shotgun shot was fired and its gun has not been back to idle since.
    bool gunDown_ = false;
    std::map<int32_t, std::vector<Shot>> plan_;
    std::map<int32_t, size_t> used_;
    int levelLimit_ = 0;
    int replayFrom_ = 0;
    int nexts_ = 0;
    Offer offer_ = Offer::Continue;
    bool holdLast_ = false;
    bool held_ = false;
    // The offer whose watch was tapped, and when (real time).
    km::Handle<km::GameObject> watchedOffer_;
    bool watched_ = false;
    double watchedAt_ = 0.0;
    // The countdown settlement whose double was tapped, and when (real time).
    km::Handle<km::GameObject> watchedSettle_;
    double watchedSettleAt_ = 0.0;
    int64_t tapUntil_ = -1;
    // The Next just tapped and its click count before the tap: the tap counts once it clicked.
    km::Handle<km::Button> pendingNext_;
    // The entry panel whose free roll it tapped (one roll a panel).
    km::Handle<EnterViewPanel> rolledPanel_;
    km::Handle<ObstacleInfo> tappedCue_;
    int clicksBefore_ = 0;
    bool fingerDown_ = false;
    km::TouchSurface surface_;
    km::SystemToken system_{};
};

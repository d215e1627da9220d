/*
 * Stands in for an ad, billing and analytics SDK by defining the bridge classes the game calls and
 * answering through callbacks on a proxy object. Invoker calls change state under one mutex or
 * queue timed tasks on an SdkThread; those tasks move ad units through loading and showing, settle
 * purchases and raise the callbacks. Analytics calls go straight to the trace and a journal file.
 * Two frame hooks matter: one drives the thread in lockstep mode, the other counts callbacks down
 * to end a show's hold on the game clock. One Sdk exists at a time, owned by Current.
 */
#include "localsdk/LocalSdk.h"

#include <array>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/FrameSystems.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"
#include "engine/jbridge/JClasses.h"
#include "engine/jbridge/JHashMap.h"
#include "engine/jbridge/JObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"
#include "engine/time/Time.h"
#include "localsdk/PurchaseFile.h"
#include "localsdk/SdkThread.h"

namespace localsdk {

using km::jni::Kind;
using km::jni::Ref;
using km::jni::Value;
using Args = std::span<const Value>;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kInvokerClass = "com.ravelt.InvokerKt";
constexpr const char* kNetwork = "local";
constexpr std::array<const char*, 3> kProducts = {"com.tarvo.kq2.weapon1", "com.tarvo.kq2.weapon2",
                                                  "com.tarvo.kq2.weapon3"};
// Main-thread work is due just after the SDK clock's current time, so it runs at the next
// frame's tick and callbacks always reach the dispatcher at the start of a frame.
constexpr double kNextTick = 1e-6;

// callbackName goes into the callback names built by Cb and into the method names built by
// DefineInvoker, so changing it changes both sides of the bridge.
struct UnitInfo {
    const char* callbackName;  // "RewardedAd" in triggerRewardedAdLoaded
    const char* placement;
    bool fullScreen;
    bool rewarded;
};

// Indexed by the numeric value of AdKind, so the order must match that enum. The banner has to
// stay first, because Visible and SetVisible use units_[0].
constexpr std::array<UnitInfo, 5> kUnits = {{
    {"Banner", "banner", false, false},
    {"InterstitialAd", "interstitial", true, false},
    {"RewardedAd", "rewarded", true, true},
    {"RewardedInterstitialAd", "rewardedInterstitial", true, true},
    {"OpenAd", "open", true, false},
}};

// A full-screen unit goes from loading to ready to showing and back to loading. StartLoadLocked
// refuses a second load while one is running or an ad is ready, and Show refuses a unit that is
// not ready.
struct Unit {
    bool wanted = false;  // enabled before initialisation
    bool loading = false;
    bool ready = false;
    bool visible = false;  // banner
    bool showing = false;
    uint64_t shows = 0;
};

// On bad input `ok` turns false and the result holds whatever was decoded so far, so callers must
// test `ok` before they use it. Empty text is valid and gives no bytes.
std::string Decode64(std::string_view text, bool& ok) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    ok = text.size() % 4 == 0;
    uint32_t acc = 0;
    int bits = 0;
    size_t pad = 0;
    for (size_t i = 0; ok && i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            // Padding may only fill the last two places, and a '=' in the place before last must
            // be followed by another one. A letter after padding is rejected below through `pad`.
            ok = i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
            ++pad;
            continue;
        }
        const size_t v = alphabet.find(c);
        if (v == std::string::npos || pad) {
            ok = false;
            break;
        }
        // Each letter adds 6 bits, and a byte is taken as soon as 8 are there. For "QQ==" each Q
        // is 16: after two letters acc is 1040 with 12 bits, 1040 >> 4 is 65, and the result is
        // "A"; the 4 bits left over are dropped. Old bits shifted out at the top of acc have
        // already been used.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

class Sdk {
public:
    // In lockstep mode the SDK's tasks advance only through this input-phase hook, fed with the
    // real time of the frame. Its order of -1000 puts it ahead of input steps with higher orders,
    // such as the UI's at 100. The release hook is registered in both modes.
    explicit Sdk(const Settings& s) : settings_(s), rng_(s.seed), thread_(s.lockstep) {
        DefineClasses();
        if (settings_.lockstep)
            tick_ = km::FrameSystems::Add(
                km::FramePhase::Input, "localsdk.tick", [this] { thread_.Tick(km::Time::RealTime()); },
                -1000);
        release_ = km::FrameSystems::Add(
            km::FramePhase::Flush, "localsdk.release", [this] { EndOfFrame(); }, 2000);
    }

    ~Sdk() {
        km::FrameSystems::Remove(tick_);
        km::FrameSystems::Remove(release_);
        // The classes' methods refer to this SDK: an uninstalled SDK answers nothing.
        for (const char* c : {kInvokerClass, "com.kestrelmark.engine.PlayerActivity", "android.os.Build",
                              "android.provider.Settings$Secure", "com.ravelt.toolkit.Reflection"})
            km::jni::Classes::Replace(c);
        // A show can still be open when the SDK goes away. EndOfFrame will not run again, so the
        // hold on the clock must be lifted here.
        if (holding_) {
            km::Time::SetGameClockHeld(false);
        }
    }

    // Ends a show with an outcome chosen by the caller; meant for answerShowsByHand, where Show
    // queues no end of its own. It goes through the thread like a timed end, so the callbacks keep
    // their usual route.
    void AnswerShow(AdKind kind, Fill outcome) {
        const double due = thread_.Now() + kNextTick;
        thread_.At(due, [this, kind, outcome] { EndShow(kind, outcome); });
    }

    std::vector<int64_t> Vibrations() {
        // Returns a copy made under the lock, since vibrate may append at the same time.
        std::lock_guard lock(m_);
        return vibrations_;
    }

private:
    // ----- the bridge's classes
    void DefineClasses() {
        auto view = std::make_shared<km::jni::Object>("com.kestrelmark.engine.PlayerView");
        activity_ = std::make_shared<km::jni::Object>("com.kestrelmark.engine.PlayerActivity");
        activity_->SetField("playerView", view);
        auto resolver = std::make_shared<km::jni::Object>("android.content.ContentResolver");
        activity_->Methods().Add("getContentResolver", {}, Kind::Object,
                                 [resolver](Args) { return Value(resolver); });
        auto vibrator = std::make_shared<km::jni::Object>("android.os.Vibrator");
        vibrator->Methods().Add("vibrate", {Kind::Long}, Kind::Void, [this](Args a) {
            std::lock_guard lock(m_);
            vibrations_.push_back(km::jni::AsLong(a[0]));
            return Value{};
        });
        // Must come before the next lambda, which captures the pointer by value: it then holds
        // null and getSystemService answers with a null object.
        if (!settings_.vibrator) vibrator.reset();  // a device without the service
        activity_->Methods().Add("getSystemService", {Kind::String}, Kind::Object, [vibrator](Args a) {
            return km::jni::AsText(a[0]) == "vibrator" && vibrator ? Value(Ref(vibrator)) : Value(Ref());
        });
        km::jni::Classes::Replace("com.kestrelmark.engine.PlayerActivity")
            .SetStatic("currentActivity", activity_);
        km::jni::Classes::Replace("android.os.Build").SetStatic("DEVICE", settings_.device);
        km::jni::Classes::Replace("android.provider.Settings$Secure")
            .Statics()
            .Add("getString", {Kind::Object, Kind::String}, Kind::String, [this](Args a) {
                // Any other setting name gets a null object, not an empty text.
                return km::jni::AsText(a[1]) == "android_id" ? Value(settings_.androidId) : Value(Ref());
            });
        km::jni::Classes::Replace("com.ravelt.toolkit.Reflection")
            .Statics()
            .Add("getFieldValue", {Kind::Object, Kind::String}, Kind::Object, [](Args a) {
                // A null object gives a null result, so a chain of field reads can start from a
                // missing object.
                Ref object = km::jni::AsObject(a[0]);
                return object ? object->GetField(km::jni::AsText(a[1])) : Value(Ref());
            });
        DefineInvoker(km::jni::Classes::Replace(kInvokerClass).Statics());
    }

    // A call of the invoker class: its `sdk` trace line, then its work.
    template <class F>
    km::jni::Method Traced(const char* name, F fn) {
        // The wrapper keeps only the pointer `name`, so the text must live as long as the method:
        // literals do, and Add stores built names in names_. The line is emitted before `fn` runs,
        // so it precedes any trace lines that `fn` writes.
        return [name, fn](Args a) -> Value {
            std::string details;
            for (const Value& v : a) {
                std::string text;
                switch (km::jni::KindOf(v)) {
                    case Kind::String:
                        text = std::get<std::string>(v);
                        break;
                    case Kind::Int:
                        text = std::to_string(std::get<int32_t>(v));
                        break;
                    case Kind::Float:
                        text = fmt::format("{}", std::get<float>(v));
                        break;
                    case Kind::Double:
                        text = fmt::format("{}", std::get<double>(v));
                        break;
                    default:
                        // Objects and the other kinds leave no mark in the line; the
                        // initialisation call, which takes three objects, is traced with its name
                        // alone.
                        continue;
                }
                // An empty text is written as "-", so that the arguments after it keep their
                // position in the line.
                details += (details.empty() ? "" : " ") + (text.empty() ? std::string("-") : text);
                if (std::string_view(name) == "uploadFile") break;  // not the bytes
            }
            km::Trace::Emit("sdk", name, details);
            return fn(a);
        };
    }

    void DefineInvoker(km::jni::MethodTable& t) {
        const auto S = Kind::String;
        const auto O = Kind::Object;
        const auto I = Kind::Int;
        t.Add("initRavelt", {O, O, O}, Kind::Void, Traced("initRavelt", [this](Args a) {
                  InitRavelt(km::jni::AsObject(a[2]));
                  return Value{};
              }));
        // The methods of each unit come from its table row: RewardedAd gives setRewardedAdEnable,
        // isRewardedAdReady and showRewardedAd. The banner has show and hide with a visibility
        // query instead of a ready query.
        for (size_t k = 0; k < kUnits.size(); ++k) {
            const AdKind kind = static_cast<AdKind>(k);
            const std::string unit = kind == AdKind::Banner ? "Banner" : kUnits[k].callbackName;
            Add(t, "set" + unit + "Enable", [this, kind](Args) { Enable(kind); });
            if (kind == AdKind::Banner) {
                t.Add("isBannerVisible", {}, Kind::Boolean, [this](Args) { return Value(Visible()); });
                Add(t, "showBanner", [this](Args) { SetVisible(true); });
                Add(t, "hideBanner", [this](Args) { SetVisible(false); });
            } else {
                // Added without Traced, so asking for readiness, however often, writes no trace
                // line.
                t.Add("is" + unit + "Ready", {}, Kind::Boolean,
                      [this, kind](Args) { return Value(Ready(kind)); });
                Add(t, "show" + unit, [this, kind](Args) { Show(kind); });
            }
        }
        Add(t, "setMediumRectangleEnable", [](Args) {});
        t.Add("isMediumRectangleVisible", {}, Kind::Boolean, [this](Args) {
            std::lock_guard lock(m_);
            return Value(mrecVisible_);
        });
        Add(t, "showMediumRectangle", [this](Args) { SetMrec(true); });
        Add(t, "showMediumRectangleWithAnchors", [this](Args) { SetMrec(true); }, {I, I, I, I});
        Add(t, "hideMediumRectangle", [this](Args) { SetMrec(false); });
        Add(t, "destoryMediumRectangle", [this](Args) { SetMrec(false); });
        Add(t, "debugAds", [](Args) { km::Log::Info("localsdk: the ad debug screen opens"); }, {O});
        t.Add("isPrivacyOptionsRequired", {}, Kind::Boolean,
              Traced("isPrivacyOptionsRequired", [](Args) { return Value(false); }));
        Add(t, "showPrivacyOptionsForm", [](Args) {});
        Add(t, "launchBilling", [this](Args a) { LaunchBilling(km::jni::AsText(a[0])); }, {S});
        Add(t, "logFeedback", [](Args) {}, {S});
        // The two uploadFile methods differ only in their parameters: a name with Base64 text, or
        // the path of an existing file.
        Add(t, "uploadFile", [this](Args a) { UploadBytes(km::jni::AsText(a[0]), km::jni::AsText(a[1])); },
            {S, S});
        Add(t, "uploadFile", [this](Args a) { UploadPath(km::jni::AsText(a[0])); }, {S});
        Add(t, "testAndroidCallOrvex", [](Args) { km::Log::Info("localsdk: testAndroidCallOrvex"); });
        // Analytics: their own trace line and a journal line.
        for (const char* m : {"logABTesting", "logMissionBegin", "logMissionCompleted"})
            t.Add(m, {S}, Kind::Void, [this, m](Args a) { return Plain(m, a); });
        t.Add("logMissionFailed", {S, S}, Kind::Void,
              [this](Args a) { return Plain("logMissionFailed", a); });
        t.Add("logLevel", {I}, Kind::Void, [this](Args a) { return Plain("logLevel", a); });
        // One overload for each kind of value; ValueText turns them all into text, so the journal
        // holds a number passed here as a string.
        for (Kind k : {Kind::String, Kind::Int, Kind::Float, Kind::Double})
            t.Add("logEvent", {S, S, k}, Kind::Void, [this](Args a) {
                return Event("logEvent", km::jni::AsText(a[0]), {{km::jni::AsText(a[1]), ValueText(a[2])}},
                             nullptr);
            });
        t.Add("logEvent", {S, O}, Kind::Void, [this](Args a) {
            return Event("logEvent", km::jni::AsText(a[0]), km::jni::HashMapEntries(km::jni::AsObject(a[1])),
                         nullptr);
        });
        t.Add("logEventWithTypes", {S, O, O}, Kind::Void, [this](Args a) {
            const km::jni::MapEntries types = km::jni::HashMapEntries(km::jni::AsObject(a[2]));
            return Event("logEventWithTypes", km::jni::AsText(a[0]),
                         km::jni::HashMapEntries(km::jni::AsObject(a[1])), &types);
        });
    }

    template <class F>
    void Add(km::jni::MethodTable& t, const std::string& name, F fn, std::vector<Kind> params = {}) {
        // The table keeps the name; the trace wrapper needs a stable text.
        const char* stable = names_.emplace_back(std::make_unique<std::string>(name))->c_str();
        t.Add(name, std::move(params), Kind::Void, Traced(stable, [fn](Args a) {
                  fn(a);
                  return Value{};
              }));
    }

    // Covers the kinds that need formatting; everything else is read as text.
    static std::string ValueText(const Value& v) {
        switch (km::jni::KindOf(v)) {
            case Kind::Int:
                return std::to_string(std::get<int32_t>(v));
            case Kind::Float:
                return fmt::format("{}", std::get<float>(v));
            case Kind::Double:
                return fmt::format("{}", std::get<double>(v));
            default:
                return km::jni::AsText(v);
        }
    }

    // ----- analytics
    Json JournalHead(const char* method) {
        // The JSON type is the ordered one, so these keys lead each journal line in this order,
        // and callers add theirs behind them.
        Json line = Json::object();
        line["frame"] = km::Time::FrameCount();
        line["time"] = km::Time::RealTime();
        line["method"] = method;
        return line;
    }

    void Journal(const Json& line) {
        // Without a persistent folder nothing is journalled; the trace line has been written by
        // then.
        if (km::Paths::Persistent().empty()) return;
        const auto file = LocalSdk::JournalFile();
        std::error_code ec;
        // An error here is not reported on its own: if the folder is missing, opening the file
        // fails and the warning below covers it.
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::app | std::ios::binary);
        out << line.dump() << '\n';
        if (!out) km::Log::Warningf("localsdk: cannot append to {}", file.string());
    }

    Value Plain(const char* method, Args a) {
        Json line = JournalHead(method);
        line["args"] = Json::array();
        std::string details;
        for (const Value& v : a) {
            // Integers stay numbers in the journal, while other arguments are stored as text.
            if (km::jni::KindOf(v) == Kind::Int)
                line["args"].push_back(std::get<int32_t>(v));
            else
                line["args"].push_back(km::jni::AsText(v));
            details += (details.empty() ? "" : " ") + ValueText(v);
        }
        km::Trace::Emit("analytics", method, details);
        Journal(line);
        return {};
    }

    Value Event(const char* method, const std::string& name, const km::jni::MapEntries& params,
                const km::jni::MapEntries* types) {
        Json line = JournalHead(method);
        line["name"] = name;
        line["params"] = Json::object();
        std::string details;
        for (const auto& [k, v] : params) {
            line["params"][k] = v;
            details += (details.empty() ? "" : " ") + k + "=" + v;
        }
        // Only logEventWithTypes passes types; for the other events the journal line has no
        // "types" key at all.
        if (types) {
            line["types"] = Json::object();
            for (const auto& [k, v] : *types)
                line["types"][k] = v;
        }
        km::Trace::Emit("analytics", name, details);
        Journal(line);
        return {};
    }

    // ----- callbacks (SDK thread)
    void Raise(const std::string& callback, std::vector<Value> args, bool lastOfShow = false) {
        Ref proxy;
        {
            std::lock_guard lock(m_);
            proxy = proxy_;
            if (!proxy) return;
            ++backlog_;
            // The dispatcher runs one callback per frame, so this one has run after as many frames
            // as there are callbacks waiting, itself included. A rewarded show that ends with an
            // empty queue raises EarnedReward (backlog 1) and Dismissed (backlog 2), so releaseIn_
            // is 2 and the second EndOfFrame lets go.
            if (lastOfShow && holding_) releaseIn_ = backlog_;
        }
        // Called after m_ is released: the mutex is not recursive, and a callee that came back
        // into the SDK would block on it.
        proxy->Call(callback, args);
    }

    std::string Cb(AdKind kind, const char* what) const {
        return std::string("trigger") + kUnits[static_cast<size_t>(kind)].callbackName + what;
    }
    static Value Placement(AdKind kind) { return std::string(kUnits[static_cast<size_t>(kind)].placement); }

    const std::vector<Fill>& Policies(AdKind kind) const {
        if (kind == AdKind::Rewarded) return settings_.fillRewarded;
        if (kind == AdKind::Interstitial) return settings_.fillInterstitial;
        return settings_.fillOther;
    }
    Fill PolicyLocked(AdKind kind) const {
        const auto& list = Policies(kind);
        // Walks the list in a circle, one entry per started show: with two entries, shows 0, 1 and
        // 2 use the first, the second and the first again. The list must not be empty, as its size
        // is the divisor. Needs m_ held.
        return list[units_[static_cast<size_t>(kind)].shows % list.size()];
    }

    // Stores the proxy that all callbacks go to, then queues the answers instead of raising them
    // here, as m_ is held. Purchases kept from earlier runs are reported even when settings_.init
    // is off; in that case no unit ever loads.
    void InitRavelt(Ref proxy) {
        std::lock_guard lock(m_);
        proxy_ = std::move(proxy);
        const double now = thread_.Now() + kNextTick;
        if (!owned_.empty()) thread_.At(now, [this] { Raise("onPurchasesUpdated", {ItemsText(owned_)}); });
        if (settings_.init)
            thread_.At(now + settings_.initDelay, [this] {
                {
                    // Confined to a small scope, because Raise takes the same mutex.
                    std::lock_guard lock(m_);
                    initialized_ = true;
                }
                Raise("triggerNetworkInitialized", {});
                std::lock_guard lock(m_);
                // Starts the units that were enabled before initialisation. Enable may have
                // started one between the two locks; StartLoadLocked then sees `loading` and does
                // nothing.
                for (size_t k = 0; k < units_.size(); ++k)
                    if (units_[k].wanted) StartLoadLocked(static_cast<AdKind>(k), thread_.Now());
            });
    }

    // Before initialisation this only records the wish, and the initialisation task starts the
    // load later.
    void Enable(AdKind kind) {
        std::lock_guard lock(m_);
        Unit& u = units_[static_cast<size_t>(kind)];
        u.wanted = true;
        if (initialized_) StartLoadLocked(kind, thread_.Now() + kNextTick);
    }

    // Needs m_ held. Calling it at any moment is harmless to a unit that is loading or has an ad
    // ready, so callers don't test for that themselves. `from` is the time the delay counts from.
    void StartLoadLocked(AdKind kind, double from) {
        Unit& u = units_[static_cast<size_t>(kind)];
        if (u.loading || u.ready || !initialized_) return;
        u.loading = true;
        thread_.At(from + settings_.loadDelay, [this, kind] { Loaded(kind); });
    }

    void Loaded(AdKind kind) {
        Fill policy;
        {
            std::lock_guard lock(m_);
            // Reads the entry for the coming show without using it up; only Show advances the
            // count, so Show finds the same entry for this ad.
            policy = PolicyLocked(kind);
            Unit& u = units_[static_cast<size_t>(kind)];
            u.loading = false;
            u.ready = policy != Fill::NoFill;
        }
        if (policy == Fill::NoFill) {
            Raise(Cb(kind, "FailedToLoad"), {std::string(kNetwork), Placement(kind), std::string("no fill")});
            // Taken again only after the callback. The next attempt is due loadDelay from now, so
            // a unit without fill keeps trying at that pace.
            std::lock_guard lock(m_);
            StartLoadLocked(kind, thread_.Now());
        } else if (kind == AdKind::Banner) {
            Raise("triggerBannerLoaded", {std::string(kNetwork), Placement(kind), int32_t{320}, int32_t{50}});
        } else {
            Raise(Cb(kind, "Loaded"), {std::string(kNetwork), Placement(kind)});
        }
    }

    bool Ready(AdKind kind) {
        std::lock_guard lock(m_);
        return units_[static_cast<size_t>(kind)].ready;
    }
    bool Visible() {
        std::lock_guard lock(m_);
        return units_[0].visible;
    }
    void SetVisible(bool v) {
        std::lock_guard lock(m_);
        units_[0].visible = v;
    }
    void SetMrec(bool v) {
        std::lock_guard lock(m_);
        mrecVisible_ = v;
    }

    // Starts a full-screen show, or reports it as not ready, which includes a second call while
    // the first show is still open. The answer always arrives through a queued callback, never
    // inside this call.
    void Show(AdKind kind) {
        bool pause = false;
        {
            std::lock_guard lock(m_);
            Unit& u = units_[static_cast<size_t>(kind)];
            const double now = thread_.Now() + kNextTick;
            if (!u.ready || u.showing) {
                thread_.At(now, [this, kind] {
                    Raise(Cb(kind, "FailedToShow"),
                          {std::string(kNetwork), Placement(kind), std::string("not ready")});
                });
                return;
            }
            // Read before `shows` goes up, otherwise the show would end with the entry meant for
            // the next ad.
            const Fill policy = PolicyLocked(kind);
            u.ready = false;
            u.showing = true;
            ++u.shows;
            // Only the show that begins the hold pauses the game. Setting releaseIn_ to 0 means
            // that no last callback has been raised yet, so EndOfFrame keeps holding however many
            // frames pass.
            if (settings_.holdGameClock && !holding_) {
                holding_ = pause = true;
                releaseIn_ = 0;
            }
            thread_.At(now, [this, kind] {
                Raise(Cb(kind, "Showed"), {std::string(kNetwork), Placement(kind)});
            });
            // The policy is captured now, because by the time the task runs `shows` already points
            // at the next entry.
            if (!settings_.answerShowsByHand)
                thread_.At(now + settings_.viewTime, [this, kind, policy] { EndShow(kind, policy); });
        }
        // Done after m_ is released, so that whatever these calls run may enter the SDK again.
        // EndOfFrame undoes the two in the opposite order.
        if (pause) {
            km::FrameLoop::RaisePause(true);
            km::Time::SetGameClockHeld(true);
        }
    }

    // Runs as a queued task, from the timer in Show or from AnswerShow. Exactly one callback is
    // marked as the last of the show, and that one sets the countdown in EndOfFrame.
    void EndShow(AdKind kind, Fill outcome) {
        const std::string net = kNetwork;
        if (outcome == Fill::FailShow) {
            Raise(Cb(kind, "FailedToShow"), {net, Placement(kind), std::string("failed to show")}, true);
        } else {
            // The reward has to come before Dismissed, which carries the mark; raised afterwards,
            // it would reach the game when the clock hold may already be over. Outcomes other than
            // Fill::Fill close the ad without a reward.
            if (outcome == Fill::Fill && kUnits[static_cast<size_t>(kind)].rewarded)
                Raise(Cb(kind, "EarnedReward"), {net, Placement(kind), std::string("coin"), int32_t{1}});
            Raise(Cb(kind, "Dismissed"), {net, Placement(kind)}, true);
        }
        // The next ad starts loading as soon as this one is over, without a new call to Enable.
        std::lock_guard lock(m_);
        units_[static_cast<size_t>(kind)].showing = false;
        StartLoadLocked(kind, thread_.Now());
    }

    // The dispatcher ran one callback this frame (when one was waiting): the show's hold ends
    // with the frame that ran its last one.
    void EndOfFrame() {
        bool release = false;
        {
            std::lock_guard lock(m_);
            if (backlog_ > 0) --backlog_;
            // The countdown moves only once it has been set, so a show still on screen (releaseIn_
            // 0) is not released.
            if (holding_ && releaseIn_ > 0 && --releaseIn_ == 0) {
                holding_ = false;
                release = true;
            }
        }
        if (release) {
            km::Time::SetGameClockHeld(false);
            km::FrameLoop::RaisePause(false);
        }
    }

    // ----- billing
    static std::string ItemsText(const std::vector<PurchaseJson>& items) {
        Json doc = {{"items", Json::array()}};
        for (const auto& p : items)
            doc["items"].push_back(p);
        return doc.dump();
    }

    // Letters come from the seeded generator, so a fixed seed repeats them for the same sequence
    // of draws. Bill calls this with m_ held, which also keeps the generator to one user at a
    // time.
    std::string Token(size_t n) {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
        std::string out;
        for (size_t i = 0; i < n; ++i)
            out.push_back(letters[rng_() % 26]);
        return out;
    }

    void LaunchBilling(const std::string& productId) {
        // The wall clock is read at the call, not when the task runs, so the purchase carries the
        // moment of the request. The value is scaled by 1000 and cut to a whole number: 12.3456
        // becomes 12345.
        const int64_t when = static_cast<int64_t>(km::Time::Wall().UtcNow() * 1000.0);
        const double now = thread_.Now() + kNextTick;
        thread_.At(now, [this, productId, when] { Bill(productId, when); });
    }

    // Settles one purchase: builds the record and stores it under the lock, then raises the
    // callbacks without it. On an error nothing is stored and only the error callback is raised.
    void Bill(const std::string& productId, int64_t when) {
        bool known = false;
        for (const char* p : kProducts)
            known = known || productId == p;
        int32_t error = 0;
        PurchaseJson p;
        {
            std::lock_guard lock(m_);
            bool owned = false;
            for (const auto& o : owned_)
                owned = owned || o.value("productId", std::string()) == productId;
            // The order of the tests decides when several apply: a product already owned answers 7
            // even if the setting is Cancel, and an unknown id answers 4 whatever the setting.
            if (!known || settings_.purchase == PurchaseAnswer::Unavailable)
                error = 4;
            else if (owned || settings_.purchase == PurchaseAnswer::Owned)
                error = 7;
            else if (settings_.purchase == PurchaseAnswer::Cancel)
                error = 1;
            if (!error) {
                p["orderId"] = fmt::format("GPA.{:04}-{:04}-{:04}-{:05}", rng_() % 10000, rng_() % 10000,
                                           rng_() % 10000, rng_() % 100000);
                p["packageName"] = "com.tarvo.kq2";
                p["productId"] = productId;
                p["purchaseTime"] = when;
                p["purchaseState"] = settings_.purchase == PurchaseAnswer::Pending ? 4 : 0;
                p["purchaseToken"] = Token(32);
                p["quantity"] = 1;
                p["acknowledged"] = false;
                // Only an Ok purchase becomes owned and is written to the file. A pending one
                // raises the same two callbacks, but it is not remembered, so the same product can
                // be requested again.
                if (settings_.purchase == PurchaseAnswer::Ok) {
                    owned_.push_back(p);
                    if (!km::Paths::Persistent().empty()) SavePurchases(LocalSdk::PurchasesFile(), owned_);
                }
            }
        }
        if (error) {
            Raise("onPurchaseErrorOccurred", {error});
            return;
        }
        // Lists just the new purchase, unlike the report at initialisation, which lists everything
        // owned.
        Raise("onPurchasesUpdated", {ItemsText({p})});
        Raise("onPurchaseCompleted", {p.dump()});
    }

    // ----- uploads
    void UploadBytes(const std::string& name, const std::string& base64) {
        // The name is joined to the uploads folder, so it must be a single path component:
        // "log.txt" passes, while "a/log.txt" and ".." are refused. Without a persistent folder
        // there is nowhere to write, and that ends here too.
        if (km::Paths::Persistent().empty() || name.empty() || name == "." || name == ".." ||
            name.find_first_of("/\\") != std::string::npos || name.find('\0') != std::string::npos) {
            km::Log::Warningf("localsdk: uploadFile refused the name '{}' (a plain file name only)", name);
            return;
        }
        bool ok = false;
        const std::string bytes = Decode64(base64, ok);
        // Tested before anything is written, so bad input leaves neither a partial file nor a new
        // folder.
        if (!ok) {
            km::Log::Warningf("localsdk: uploadFile {}: the bytes are not Base64", name);
            return;
        }
        std::error_code ec;
        std::filesystem::create_directories(LocalSdk::UploadsFolder(), ec);
        km::WriteFileAtomic(LocalSdk::UploadsFolder() / name, bytes);
    }

    // Copies an existing file into the uploads folder. Both paths are made canonical first, so
    // ".." parts and links are resolved before the two are compared.
    void UploadPath(const std::string& path) {
        std::error_code ec;
        const auto root = std::filesystem::weakly_canonical(km::Paths::Persistent(), ec);
        const auto file = std::filesystem::weakly_canonical(path, ec);
        const auto rel = file.lexically_relative(root);
        // For root /data/app, the file /data/app/a/b.txt gives a/b.txt, while /data/other gives
        // ../other and is refused by its first part. The root itself gives ".", which fails the
        // regular-file test.
        const bool inside = !ec && !km::Paths::Persistent().empty() && !rel.empty() && *rel.begin() != ".." &&
                            std::filesystem::is_regular_file(file, ec);
        if (!inside) {
            km::Log::Warningf("localsdk: uploadFile refused {} (only files under the persistent folder)",
                              path);
            return;
        }
        std::string bytes, why;
        if (!km::TryReadFile(file, bytes, why)) {
            km::Log::Warningf("localsdk: uploadFile: {}", why);
            return;
        }
        std::filesystem::create_directories(LocalSdk::UploadsFolder(), ec);
        // Only the file name is kept: a/x.txt and b/x.txt both go to x.txt in the uploads folder.
        km::WriteFileAtomic(LocalSdk::UploadsFolder() / file.filename(), bytes);
    }

public:
    // Has to run before the game initialises the SDK, because InitRavelt looks at owned_ to decide
    // whether there are earlier purchases to report. Install calls it right after construction.
    void LoadOwned() {
        if (km::Paths::Persistent().empty()) return;
        owned_ = LoadPurchases(LocalSdk::PurchasesFile());
    }

private:
    Settings settings_;
    // Guards the state shared between the bridge's callers and the queued tasks. It is not
    // recursive: methods whose names end in Locked expect it to be held, while Raise must be
    // called without it. Tasks are also queued while it is held.
    std::mutex m_;
    Ref proxy_;
    Ref activity_;
    bool initialized_ = false;
    std::array<Unit, 5> units_{};
    bool mrecVisible_ = false;
    // True from the start of a show that holds the game clock until EndOfFrame or the destructor
    // lets go.
    bool holding_ = false;
    int backlog_ = 0;    // callbacks raised and not run by the dispatcher yet
    int releaseIn_ = 0;  // frames until the show's last callback has run (0: not raised yet)
    std::vector<int64_t> vibrations_;
    std::vector<PurchaseJson> owned_;
    // Owns the texts that Traced points to, for as long as the classes' methods use them.
    std::vector<std::unique_ptr<std::string>> names_;
    km::SystemToken tick_;
    km::SystemToken release_;
    std::mt19937_64 rng_;
    SdkThread thread_;  // last: it ends first, before the state its tasks use
};

std::unique_ptr<Sdk>& Current() {
    static km::Resettable<std::unique_ptr<Sdk>> sdk("localsdk", km::ResetLayer::Game,
                                                    [](std::unique_ptr<Sdk>& s) { s.reset(); });
    return *sdk;
}

}  // namespace

void LocalSdk::Install(const Settings& settings) {
    // The old SDK must be gone before the new one is built. Its destructor replaces the bridge
    // classes, and a plain assignment would run it after the new constructor, wiping the new
    // definitions.
    Current().reset();
    Current() = std::make_unique<Sdk>(settings);
    Current()->LoadOwned();
}

void LocalSdk::Uninstall() {
    Current().reset();
}

bool LocalSdk::Installed() {
    return Current() != nullptr;
}

void LocalSdk::AnswerShow(AdKind kind, Fill outcome) {
    // With no SDK installed the answer is dropped without a message.
    if (Current()) Current()->AnswerShow(kind, outcome);
}

std::vector<int64_t> LocalSdk::Vibrations() {
    return Current() ? Current()->Vibrations() : std::vector<int64_t>{};
}

// Worked out from the persistent folder at each call, so the path needs no installed SDK and
// follows a change of that folder.
std::filesystem::path LocalSdk::JournalFile() {
    return km::Paths::Persistent() / "localsdk" / "analytics.jsonl";
}

std::filesystem::path LocalSdk::PurchasesFile() {
    return km::Paths::Persistent() / "localsdk" / "purchases.json";
}

std::filesystem::path LocalSdk::UploadsFolder() {
    return km::Paths::Persistent() / "localsdk" / "uploads";
}

}  // namespace localsdk

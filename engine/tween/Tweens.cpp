/*
 * Runs timed changes of transforms, values and properties, plus delayed calls and sequences that
 * play other tweens as steps. The makers fill a Record in a slot map and return a TweenHandle,
 * whose setters edit that record. Each frame Tick hands parentless records to Advance, which uses
 * up the delay, reads start values in Start, writes through Apply and ends in Finish; a sequence
 * feeds its steps through the same Advance. Callbacks run in the middle of this and may add or
 * kill tweens, so a Record pointer must be looked up again by id after one.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/FrameSystems.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Resettable.h"
#include "engine/core/SlotMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneWorld.h"
#include "engine/time/Time.h"

namespace km {
namespace {

// The order matters: IsTransformKind treats Move and everything after it as a transform kind, so a
// kind that does not write a Transform must be placed before Move.
enum class Kind : uint8_t {
    Call,
    Value,
    Property,
    Sequence,
    Move,
    MoveLocal,
    MoveAxis,
    MoveLocalAxis,
    Rotate,
    RotateLocal,
    RotateLocalAxis,
    RotateAround,
    RotateAroundLocal,
    Scale,
    ScaleAxis,
};

bool IsTransformKind(Kind k) {
    return k >= Kind::Move;
}

struct Step {
    SlotId child;  // null once the step is over
    // Seconds from the start of the sequence. AddStep keeps the steps sorted by this.
    double at = 0;
};

// One struct serves all kinds, so many fields have a meaning only for some of them. Pointers to it
// last only until the pool changes; keep the SlotId across callbacks and across Make.
struct Record {
    Kind kind = Kind::Call;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    uint8_t axis = 0;
    bool realTime = false;
    bool paused = false;
    bool started = false;
    int id = kNoTweenId;
    int loops = 1;             // cycles in all, -1 forever
    int64_t cycle = 0;         // cycles completed
    double wait = 0;           // delay left before the start
    double duration = 0;       // of one cycle
    // Lies within the current cycle for a looping tween, because Advance takes whole cycles out of
    // it.
    double elapsed = 0;        // in the current cycle (a sequence: since its start)
    double consumed = 0;       // a step: time its sequence has given it so far
    int64_t madeInFrame = -1;  // a delayed call made during that frame: its tick does not count
    TweenTarget target;
    SlotId object;  // transform kinds: the object's slot
    SlotId parent;  // a step: its sequence
    // Vector kinds use xyz, single-axis and scalar kinds only x, and Property all four components.
    // Except for Value, from is filled in by Start, not by the maker.
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    // Has two uses: the unit turning axis of the RotateAround kinds, and for RotateLocalAxis the
    // three Euler angles read at the start.
    glm::vec3 axisVec{0.0f, 0.0f, 1.0f};
    // The rotation at the start, which the RotateAround kinds combine with the turn made so far.
    glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Tweens::Getter get;
    Tweens::Setter set;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    // Sequence.
    std::vector<Step> steps;
    double length = 0;  // end of the last step
    // Join places its step here. AppendInterval leaves it alone, so a Join after an interval still
    // starts with the last step.
    double lastAt = 0;  // start of the step added last
};

struct State {
    SlotMap<Record> pool;
    std::vector<SlotId> order;    // creation order; dead ids are compacted after each tick
    std::vector<SlotId> scratch;  // ids matched by a by-target / by-id call
    SystemToken system;
    // Set for the length of a Tick, so that a callback calling Tick cannot advance the tweens a
    // second time.
    bool ticking = false;
};

State& S() {
    // Cleared in place: handles given out before a reset stay stale.
    static Resettable<State> state("km.tween.tweens", ResetLayer::Systems, [](State&) { Tweens::Reset(); });
    return *state;
}

Record* Get(SlotId id) {
    return S().pool.Get(id);
}

// Calls a callback member of a record without holding a reference into the pool: the callback
// may make tweens (the pool may grow) or kill this one. A callback it set anew on itself wins.
template <class Fn, class... A>
void CallMember(SlotId id, Fn Record::*member, A&&... args) {
    Record* r = Get(id);
    if (!r || !(r->*member)) return;
    // Moved out for the call, so the function object stays alive even if the callback removes the
    // record or makes the pool grow. Meanwhile the member is empty, and a nested call of the same
    // member does nothing.
    Fn local = std::move(r->*member);
    r->*member = nullptr;
    local(std::forward<A>(args)...);
    if (Record* again = Get(id)) {
        if (!(again->*member)) again->*member = std::move(local);
    }
}

void EnsureSystem() {
    auto& s = S();
    // The tick system is registered by the first tween made, and again by the first one after a
    // Reset, which clears the token.
    if (!s.system.IsNull()) return;
    s.system = FrameSystems::Add(FramePhase::Tweens, "tweens",
                                 [] { Tweens::Tick(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

SlotId Make(Kind kind, TweenTarget target, double seconds) {
    EnsureSystem();
    auto& s = S();
    SlotId id = s.pool.Emplace();
    Record& r = *s.pool.Get(id);
    r.kind = kind;
    r.target = target;
    r.duration = seconds;
    // The order list is what Tick and Match walk; a record missing from it would not be advanced
    // or found by target or id.
    s.order.push_back(id);
    return id;
}

GameObject* ObjectOf(const Record& r) {
    return detail::ResolveObject(r.object);
}

// Returns a null id when there is no object. The makers then find no record to fill and return a
// null handle, on which later setters do nothing.
SlotId MakeTransform(Kind kind, GameObject* object, double seconds, const char* what) {
    if (!object) {
        Log::Errorf("Tweens: {} needs an object", what);
        return {};
    }
    SlotId id = Make(kind, TweenTarget(object), seconds);
    // The target only answers whose tween this is and whether it lives; the object slot is what
    // Start and Apply resolve to reach the Transform.
    Get(id)->object = object->GetHandle().Id();
    return id;
}

bool CheckAxis(int axis, const char* what) {
    if (axis >= 0 && axis <= 2) return true;
    Log::Errorf("Tweens: {} axis must be 0, 1 or 2 (got {})", what, axis);
    return false;
}

float Wrap360(double degrees) {
    // fmod keeps the sign of its input, so negative results are shifted up: -450 gives -90 and
    // then 270, while 720 gives 0.
    double d = std::fmod(degrees, 360.0);
    return static_cast<float>(d < 0 ? d + 360.0 : d);
}

// Reads the start values. May call the getter (a callback).
void Start(SlotId id) {
    Record* r = Get(id);
    if (!r || r->started) return;
    // Set before the getter runs, so that a completing kill from inside the getter goes on to
    // Finish without starting the tween again.
    r->started = true;
    if (r->kind == Kind::Property) {
        if (r->get) {
            Tweens::Getter local = std::move(r->get);
            r->get = nullptr;
            // The getter may kill this tween or make others, hence the local copy above and the
            // fresh lookup below. A getter is called once, here; later ticks work from the stored
            // value.
            glm::vec4 v = local();
            if (Record* again = Get(id)) {
                again->from = v;
                if (!again->get) again->get = std::move(local);
            }
        }
        return;
    }
    // Calls and sequences have no start value, and Value got its own from the maker.
    if (!IsTransformKind(r->kind)) return;
    GameObject* o = ObjectOf(*r);
    if (!o) return;
    Transform& t = o->GetTransform();
    switch (r->kind) {
        case Kind::Move:
            r->from = glm::vec4(t.GetPosition(), 0);
            break;
        case Kind::MoveLocal:
            r->from = glm::vec4(t.GetLocalPosition(), 0);
            break;
        case Kind::MoveAxis:
            r->from.x = t.GetPosition()[r->axis];
            break;
        case Kind::MoveLocalAxis:
            r->from.x = t.GetLocalPosition()[r->axis];
            break;
        case Kind::Rotate:
        case Kind::RotateLocal: {
            glm::vec3 e = math::EulerAngles(r->kind == Kind::Rotate ? t.GetRotation() : t.GetLocalRotation());
            r->from = glm::vec4(e, 0);
            // Replaces each requested angle by the start angle plus the DeltaAngle to it, so the
            // interpolation covers that difference and not the raw gap between the two numbers.
            // This needs the start angles, so it cannot be done in the maker.
            for (int i = 0; i < 3; ++i)
                r->to[i] = e[i] + math::DeltaAngle(e[i], r->to[i]);
            break;
        }
        case Kind::RotateLocalAxis: {
            glm::vec3 e = math::EulerAngles(t.GetLocalRotation());
            r->axisVec = e;  // the two angles that stay
            r->from.x = e[r->axis];
            break;
        }
        case Kind::RotateAround:
            r->baseRotation = t.GetRotation();
            break;
        case Kind::RotateAroundLocal:
            r->baseRotation = t.GetLocalRotation();
            break;
        case Kind::Scale:
            r->from = glm::vec4(t.GetLocalScale(), 0);
            break;
        case Kind::ScaleAxis:
            r->from.x = t.GetLocalScale()[r->axis];
            break;
        default:
            break;
    }
}

// Writes the value at eased progress k; `end` writes the exact end (k is then 0 or 1).
void Apply(SlotId id, float k, bool end) {
    Record* r = Get(id);
    if (!r) return;
    const glm::vec4 from = r->from;
    const glm::vec4 to = r->to;
    auto lerp = [&](const glm::vec4& a, const glm::vec4& b) {
        // At the end the stored value is returned as it is, since a + (b - a) can miss b by a
        // rounding error.
        if (end) return k >= 1.0f ? b : a;
        return a + (b - a) * k;
    };
    auto lerp1 = [&](float a, float b) {
        if (end) return k >= 1.0f ? b : a;
        return a + (b - a) * k;
    };
    float reported = k;
    if (IsTransformKind(r->kind)) {
        GameObject* o = ObjectOf(*r);
        // With the object gone nothing is written, and onUpdate is skipped as well.
        if (!o) return;
        Transform& t = o->GetTransform();
        switch (r->kind) {
            case Kind::Move:
                t.SetPosition(glm::vec3(lerp(from, to)));
                break;
            case Kind::MoveLocal:
                t.SetLocalPosition(glm::vec3(lerp(from, to)));
                break;
            case Kind::MoveAxis: {
                // The position is read afresh on each update and only one component replaced, so a
                // MoveAxis on x and another on y can run on the same object together.
                glm::vec3 p = t.GetPosition();
                p[r->axis] = lerp1(from.x, to.x);
                t.SetPosition(p);
                break;
            }
            case Kind::MoveLocalAxis: {
                glm::vec3 p = t.GetLocalPosition();
                p[r->axis] = lerp1(from.x, to.x);
                t.SetLocalPosition(p);
                break;
            }
            case Kind::Rotate:
                t.SetRotation(math::Euler(glm::vec3(lerp(from, to))));
                break;
            case Kind::RotateLocal:
                t.SetLocalRotation(math::Euler(glm::vec3(lerp(from, to))));
                break;
            case Kind::RotateLocalAxis: {
                // Computed in double and wrapped only afterwards, so a target several turns away
                // really spins: from 0 to 720 at k = 0.75 is 540, written as 180. The other two
                // angles are the ones read at the start, so changes made to them meanwhile are
                // overwritten.
                double a = end ? (k >= 1.0f ? to.x : from.x) : from.x + (double(to.x) - from.x) * k;
                glm::vec3 e = r->axisVec;
                e[r->axis] = Wrap360(a);
                t.SetLocalRotation(math::Euler(e));
                break;
            }
            case Kind::RotateAround:
            case Kind::RotateAroundLocal: {
                // The angle is measured from the start rotation, so it begins at 0 and the sign of
                // the degrees gives the direction.
                double a = end ? (k >= 1.0f ? to.x : 0.0) : double(to.x) * k;
                glm::quat q = math::AngleAxis(Wrap360(a), r->axisVec);
                if (r->kind == Kind::RotateAround) {
                    // With the turn on the left the axis is a world axis; in the local case below
                    // it is on the right, so the axis is taken in the object's own starting frame.
                    t.SetRotation(q * r->baseRotation);
                } else {
                    t.SetLocalRotation(r->baseRotation * q);
                }
                break;
            }
            case Kind::Scale:
                t.SetLocalScale(glm::vec3(lerp(from, to)));
                break;
            case Kind::ScaleAxis: {
                // As with MoveAxis, the other two components keep whatever value they have now.
                glm::vec3 s = t.GetLocalScale();
                s[r->axis] = lerp1(from.x, to.x);
                t.SetLocalScale(s);
                break;
            }
            default:
                break;
        }
    } else if (r->kind == Kind::Value) {
        reported = lerp1(from.x, to.x);
    } else if (r->kind == Kind::Property) {
        // The setter runs before onUpdate. It may remove this record, so r must not be used after
        // this line; CallMember looks the id up itself.
        CallMember(id, &Record::set, lerp(from, to));
    }
    CallMember(id, &Record::onUpdate, reported);
}

// What became of a record: Running means it still exists, Finished that it reached its end and was
// removed, Gone that it was dropped or killed without this call completing it.
enum class Outcome { Running, Finished, Gone };

// Removes a record and, for a sequence, its pending steps at any depth, without running completion
// callbacks.
void RemoveTree(SlotId id) {
    Record* r = Get(id);
    if (!r) return;
    if (r->kind == Kind::Sequence) {
        // The step list is moved out first because removing the sequence destroys its record.
        std::vector<Step> steps = std::move(r->steps);
        S().pool.Remove(id);
        for (const Step& st : steps)
            RemoveTree(st.child);
        return;
    }
    S().pool.Remove(id);
}

Outcome Finish(SlotId id);

// Ends every pending step in order, then the sequence itself.
Outcome FinishSequence(SlotId id) {
    // The sequence and its step count are looked up again on each pass, because a step's callback
    // may kill the sequence or add steps to it.
    for (size_t i = 0;; ++i) {
        Record* r = Get(id);
        if (!r) return Outcome::Gone;
        if (i >= r->steps.size()) break;
        SlotId child = r->steps[i].child;
        // Cleared before the step is finished, so a nested completion of the same sequence from a
        // callback does not finish this step twice.
        r->steps[i].child = {};
        if (Record* c = Get(child)) {
            if (c->target.IsAlive()) {
                Finish(child);
            } else {
                // A step whose target has died is dropped without callbacks, as it would be in
                // Advance.
                RemoveTree(child);
            }
        }
    }
    Record* r = Get(id);
    if (!r) return Outcome::Gone;
    // The callback is taken out and the record removed before it runs, so inside the callback the
    // handle already reads as dead and a Kill on it does nothing.
    std::function<void()> done = std::move(r->onComplete);
    S().pool.Remove(id);
    if (done) done();
    return Outcome::Finished;
}

// Gives the tween its exact end value, removes it, then runs its completion callback.
Outcome Finish(SlotId id) {
    Record* r = Get(id);
    if (!r) return Outcome::Gone;
    if (r->kind == Kind::Sequence) return FinishSequence(id);
    // A tween completed before its first tick has not read its start values yet. They are needed
    // here for the base rotation, for the angles that stay, and for a yoyo that ends where it
    // began.
    if (!r->started) Start(id);
    r = Get(id);
    if (!r) return Outcome::Gone;
    if (r->kind != Kind::Call) {
        // An even number of yoyo cycles ends on the way back: 2 loops finish at the start value, 3
        // loops at the end value.
        bool endsOnStart = r->loopType == LoopType::Yoyo && r->loops > 0 && r->loops % 2 == 0;
        Apply(id, endsOnStart ? 0.0f : 1.0f, true);
        r = Get(id);
        if (!r) return Outcome::Gone;
    }
    std::function<void()> done = std::move(r->onComplete);
    S().pool.Remove(id);
    if (done) done();
    return Outcome::Finished;
}

Outcome Advance(SlotId id, double dt);

Outcome AdvanceSequence(SlotId id, double t) {
    Record* r = Get(id);
    r->started = true;
    r->elapsed += t;
    // Kept in a local because r may no longer be valid once a step has run callbacks.
    const double now = r->elapsed;
    for (size_t i = 0;; ++i) {
        r = Get(id);
        if (!r) return Outcome::Gone;
        if (i >= r->steps.size()) break;
        // Copied, since advancing the step can change the step list or remove the sequence.
        Step st = r->steps[i];
        if (st.child.IsNull() || !Time::Reached(now, st.at)) continue;
        Record* c = Get(st.child);
        if (c) {
            double local = std::max(0.0, now - st.at);
            // Gives the step only the time since its own start that it has not had yet. For a step
            // at 1.0 and a sequence going from 0.9 to 1.25, that is 0.25 and not the whole 0.35;
            // at 1.5 it gets another 0.25.
            double give = std::max(0.0, local - c->consumed);
            // Written before Advance, after which c may point to a removed record.
            c->consumed = local;
            Advance(st.child, give);
        }
        r = Get(id);
        // A step that ended or was killed leaves a null child, which the test for the end of the
        // sequence relies on.
        if (r && !Get(st.child)) r->steps[i].child = {};
    }
    r = Get(id);
    if (!r) return Outcome::Gone;
    if (!Time::Reached(now, r->length)) return Outcome::Running;
    // Time alone does not end a sequence: a step can outlast the planned length, for instance when
    // SetLoops was called on it after it was added. The sequence waits until no step is pending.
    for (const Step& st : r->steps)
        if (!st.child.IsNull()) return Outcome::Running;
    return Finish(id);
}

Outcome Advance(SlotId id, double dt) {
    Record* r = Get(id);
    if (!r) return Outcome::Gone;
    // Checked before anything else, so no getter, setter or callback of this tween runs in a tick
    // that finds its target dead.
    if (!r->target.IsAlive()) {
        RemoveTree(id);
        return Outcome::Gone;
    }
    double t = std::max(0.0, dt);
    if (!r->started && r->wait > 0) {
        if (!Time::Reached(t, r->wait)) {
            r->wait -= t;
            return Outcome::Running;
        }
        // Time left over after the delay goes into the tween at once: a delay of 0.1 with a tick
        // of 0.3 starts it 0.2 seconds in. This keeps the timing independent of the frame length.
        t = std::max(0.0, t - r->wait);
        r->wait = 0;
    }
    if (r->kind == Kind::Sequence) return AdvanceSequence(id, t);
    if (!r->started) {
        Start(id);
        r = Get(id);
        if (!r) return Outcome::Gone;
    }
    // A delayed call has nothing to play once its wait is over. The negated test also sends zero,
    // negative and NaN durations straight to the end value, before the divisions by duration
    // below.
    if (r->kind == Kind::Call || !(r->duration > 0)) return Finish(id);

    r->elapsed += t;
    if (Time::Reached(r->elapsed, r->duration)) {
        // A long tick can cover several cycles: with a duration of 0.5 and 1.2 elapsed, 2 whole
        // cycles are counted and 0.2 carries over. Because Reached has already said the cycle is
        // due, at least one is counted even if rounding gives 0.
        double whole = std::floor((r->elapsed + Time::kDueTolerance) / r->duration);
        if (whole < 1) whole = 1;
        // Compared in double, so a huge cycle count cannot overflow an integer. With 3 loops, 1
        // done and 2 more covered by this tick, the tween finishes.
        if (r->loops >= 0 && double(r->cycle) + whole >= double(r->loops)) return Finish(id);
        // Forever: only the parity of the cycle count matters past this point.
        r->cycle = r->loops < 0 ? (r->cycle + static_cast<int64_t>(std::fmod(whole, 2.0))) % 2
                                : r->cycle + static_cast<int64_t>(whole);
        r->elapsed = std::max(0.0, r->elapsed - whole * r->duration);
    }
    double p = std::clamp(r->elapsed / r->duration, 0.0, 1.0);
    bool back = r->loopType == LoopType::Yoyo && (r->cycle % 2) == 1;
    // On the way back the progress is mirrored before the curve is applied. With InQuad, a quarter
    // of the way back evaluates 0.75 and gives 0.5625, the same value passed on the way out.
    float k = Evaluate(r->ease, static_cast<float>(back ? 1.0 - p : p));
    Apply(id, k, false);
    // The setter or onUpdate may have killed the tween.
    return Get(id) ? Outcome::Running : Outcome::Gone;
}

// The sequence a step belongs to (the record itself when it is in none).
SlotId RootOf(SlotId id) {
    // Follows parent links up through nested sequences, for at most 64 steps, so the walk ends
    // whatever the links look like.
    for (int guard = 0; guard < 64; ++guard) {
        Record* r = Get(id);
        if (!r || r->parent.IsNull()) return id;
        id = r->parent;
    }
    return id;
}

// Top-level records matching `pred` into the scratch list (steps of a sequence are matched on
// their own; their sequence goes on without them).
template <class P>
std::vector<SlotId>& Match(P&& pred) {
    auto& s = S();
    // The list is shared, so the result holds only until the next Match. The order list may
    // contain ids that died since the last compaction, hence the lookup below.
    s.scratch.clear();
    for (SlotId id : s.order) {
        Record* r = Get(id);
        if (r && pred(*r)) s.scratch.push_back(id);
    }
    return s.scratch;
}

int KillMatched(std::vector<SlotId>& ids, bool complete) {
    // Copied: completion callbacks may run other by-target calls that reuse the scratch list.
    std::vector<SlotId> list;
    list.swap(ids);
    int n = 0;
    for (SlotId id : list) {
        // An earlier entry may have taken this one along, for example a sequence its steps, or a
        // callback may have killed it. Such entries are not counted.
        if (!Get(id)) continue;
        ++n;
        if (complete) {
            Finish(id);
        } else {
            RemoveTree(id);
        }
    }
    list.clear();
    // Hands the larger buffer back to the scratch list, so the capacity set by Reserve is not lost
    // with each kill.
    if (S().scratch.capacity() < list.capacity()) S().scratch.swap(list);
    return n;
}

// Pausing acts on the outermost sequence, so matching one step holds all of its siblings too. The
// result counts matches, so two matching steps of one sequence count as 2. No callbacks run here,
// so the shared list can be walked directly.
int SetPaused(std::vector<SlotId>& ids, bool paused) {
    int n = 0;
    for (SlotId id : ids) {
        if (Record* r = Get(RootOf(id))) {
            r->paused = paused;
            ++n;
        }
    }
    return n;
}

Record* Configurable(SlotId id) {
    return Get(id);
}

Record* SequenceFor(SlotId id, const char* what) {
    Record* r = Get(id);
    if (!r) return nullptr;
    if (r->kind != Kind::Sequence) {
        Log::Errorf("Tweens: {} needs a sequence", what);
        return nullptr;
    }
    return r;
}

// Takes a fresh tween into a sequence at `at`.
void AddStep(SlotId seqId, SlotId stepId, double at, const char* what) {
    Record* seq = SequenceFor(seqId, what);
    if (!seq) return;
    Record* step = Get(stepId);
    if (!step) {
        Log::Errorf("Tweens: {} got a dead tween", what);
        return;
    }
    // A step must begin from zero on the sequence's clock, so one that has already started, used
    // up time or has a parent is refused.
    if (stepId == seqId || step->started || step->consumed > 0 || step->elapsed > 0 ||
        !step->parent.IsNull()) {
        Log::Errorf("Tweens: {} needs a fresh tween that is in no sequence", what);
        return;
    }
    // An endless step would keep the sequence from ever having a length or an end.
    if (step->kind != Kind::Sequence && step->loops < 0) {
        Log::Errorf("Tweens: {} cannot take an endless tween", what);
        return;
    }
    // The step's delay is part of its length: a delay of 0.5 and 3 loops of 1 second take up 3.5
    // seconds. Set delay and loops before adding the step, as the length is worked out only here.
    double len = step->wait;
    if (step->kind == Kind::Sequence) {
        len += step->length;
    } else if (step->kind != Kind::Call) {
        len += std::max(0.0, step->duration) * std::max(1, step->loops);
    }
    // From now on Tick passes over this record and only the sequence advances it.
    step->parent = seqId;
    step->realTime = seq->realTime;
    // A sequence without a target takes the first one its steps bring. By-target calls then reach
    // the whole sequence, and it is dropped when that target dies.
    if (seq->target.IsNull() && !step->target.IsNull()) seq->target = step->target;
    at = std::max(0.0, at);
    // upper_bound places the step after those with the same start time, so steps due together run
    // in the order they were added.
    auto pos = std::upper_bound(seq->steps.begin(), seq->steps.end(), at,
                                [](double a, const Step& s) { return a < s.at; });
    seq->steps.insert(pos, Step{stepId, at});
    seq->lastAt = at;
    // Only ever grows, so inserting a short step early does not move the place where the next
    // Append goes.
    seq->length = std::max(seq->length, at + len);
}

}  // namespace

// ---------------------------------------------------------------- TweenHandle

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Record* r = Configurable(id_)) r->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(double seconds) {
    if (Record* r = Configurable(id_)) {
        // A step's delay is already counted in its sequence's length, so it cannot change after
        // the step was added.
        if (r->started || !r->parent.IsNull()) {
            Log::Error("Tweens: SetDelay on a tween that started or is a sequence step; ignored");
        } else {
            r->wait = std::max(0.0, seconds);
        }
    }
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (Record* r = Configurable(id_)) {
        if (r->kind == Kind::Sequence || r->kind == Kind::Call) {
            Log::Error("Tweens: sequences and delayed calls do not loop; SetLoops ignored");
        } else if (!r->parent.IsNull() && count < 0) {
            Log::Error("Tweens: a sequence step cannot loop forever; SetLoops ignored");
        } else {
            // A count of 0 becomes 1, and any negative count is stored as -1.
            r->loops = count < 0 ? -1 : std::max(1, count);
            r->loopType = type;
        }
    }
    return *this;
}
TweenHandle& TweenHandle::SetId(int id) {
    if (Record* r = Configurable(id_)) r->id = id;
    return *this;
}
TweenHandle& TweenHandle::SetRealTime(bool realTime) {
    if (Record* r = Configurable(id_)) {
        if (!r->parent.IsNull()) {
            Log::Error("Tweens: a sequence step runs on its sequence's clock; SetRealTime ignored");
        } else {
            r->realTime = realTime;
            // Tick takes the clock from the outermost record; the steps' flags are only kept in
            // line with it.
            for (const Step& st : r->steps)
                if (Record* c = Get(st.child)) c->realTime = realTime;
        }
    }
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (Record* r = Configurable(id_)) r->onComplete = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> callback) {
    if (Record* r = Configurable(id_)) r->onUpdate = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::Append(TweenHandle step) {
    // After a 1 second step and AppendInterval(0.5) the length is 1.5, which is where the next
    // appended step starts.
    if (Record* r = SequenceFor(id_, "Append")) AddStep(id_, step.Id(), r->length, "Append");
    return *this;
}
TweenHandle& TweenHandle::Join(TweenHandle step) {
    // On a sequence without steps this is 0, its very start.
    if (Record* r = SequenceFor(id_, "Join")) AddStep(id_, step.Id(), r->lastAt, "Join");
    return *this;
}
TweenHandle& TweenHandle::Insert(double at, TweenHandle step) {
    // A negative time is raised to 0 in AddStep, which also checks that this handle is a sequence.
    AddStep(id_, step.Id(), at, "Insert");
    return *this;
}
TweenHandle& TweenHandle::AppendInterval(double seconds) {
    if (Record* r = SequenceFor(id_, "AppendInterval")) r->length += std::max(0.0, seconds);
    return *this;
}
TweenHandle& TweenHandle::AppendCallback(std::function<void()> callback) {
    if (Record* r = SequenceFor(id_, "AppendCallback")) {
        // Read before DelayedCall, which adds a record and so may move the pool that r points
        // into.
        double at = r->length;
        // The callback is stored as a step of length zero. Once it has a parent Tick no longer
        // looks at it directly, so the frame it was made in plays no part.
        TweenHandle call = Tweens::DelayedCall(0.0, std::move(callback));
        AddStep(id_, call.Id(), at, "AppendCallback");
    }
    return *this;
}
void TweenHandle::Kill(bool complete) const {
    Tweens::Kill(*this, complete);
}
void TweenHandle::Pause() const {
    Tweens::Pause(*this);
}
void TweenHandle::Resume() const {
    Tweens::Resume(*this);
}
bool TweenHandle::IsAlive() const {
    return Tweens::IsAlive(*this);
}
bool TweenHandle::IsRunning() const {
    return Tweens::IsRunning(*this);
}
bool TweenHandle::IsPaused() const {
    return Tweens::IsPaused(*this);
}

// ---------------------------------------------------------------- makers

TweenHandle Tweens::Move(GameObject* object, const glm::vec3& p, double seconds) {
    SlotId id = MakeTransform(Kind::Move, object, seconds, "Move");
    if (Record* r = Get(id)) r->to = glm::vec4(p, 0);
    return TweenHandle(id);
}
TweenHandle Tweens::MoveLocal(GameObject* object, const glm::vec3& p, double seconds) {
    SlotId id = MakeTransform(Kind::MoveLocal, object, seconds, "MoveLocal");
    if (Record* r = Get(id)) r->to = glm::vec4(p, 0);
    return TweenHandle(id);
}
TweenHandle Tweens::MoveAxis(GameObject* object, int axis, float value, double seconds) {
    if (!CheckAxis(axis, "MoveAxis")) return {};
    SlotId id = MakeTransform(Kind::MoveAxis, object, seconds, "MoveAxis");
    if (Record* r = Get(id)) {
        r->axis = static_cast<uint8_t>(axis);
        r->to.x = value;
    }
    return TweenHandle(id);
}
TweenHandle Tweens::MoveLocalAxis(GameObject* object, int axis, float value, double seconds) {
    if (!CheckAxis(axis, "MoveLocalAxis")) return {};
    SlotId id = MakeTransform(Kind::MoveLocalAxis, object, seconds, "MoveLocalAxis");
    if (Record* r = Get(id)) {
        r->axis = static_cast<uint8_t>(axis);
        r->to.x = value;
    }
    return TweenHandle(id);
}
TweenHandle Tweens::Rotate(GameObject* object, const glm::vec3& e, double seconds) {
    SlotId id = MakeTransform(Kind::Rotate, object, seconds, "Rotate");
    // Kept as the raw angles until Start turns them into angles relative to the start rotation.
    if (Record* r = Get(id)) r->to = glm::vec4(e, 0);
    return TweenHandle(id);
}
TweenHandle Tweens::RotateLocal(GameObject* object, const glm::vec3& e, double seconds) {
    SlotId id = MakeTransform(Kind::RotateLocal, object, seconds, "RotateLocal");
    if (Record* r = Get(id)) r->to = glm::vec4(e, 0);
    return TweenHandle(id);
}
TweenHandle Tweens::RotateLocalAxis(GameObject* object, int axis, float degrees, double seconds) {
    if (!CheckAxis(axis, "RotateLocalAxis")) return {};
    SlotId id = MakeTransform(Kind::RotateLocalAxis, object, seconds, "RotateLocalAxis");
    if (Record* r = Get(id)) {
        r->axis = static_cast<uint8_t>(axis);
        // Unlike Rotate, the angle is used as given and not reduced to the shorter way, so 720
        // from a start of 0 makes two full turns.
        r->to.x = degrees;
    }
    return TweenHandle(id);
}
TweenHandle Tweens::RotateAround(GameObject* object, const glm::vec3& axis, float degrees, double seconds) {
    // Tested before normalize, which would divide by a zero length and yield NaN.
    if (glm::dot(axis, axis) <= 0.0f) {
        Log::Error("Tweens: RotateAround needs a non-zero axis");
        return {};
    }
    SlotId id = MakeTransform(Kind::RotateAround, object, seconds, "RotateAround");
    if (Record* r = Get(id)) {
        r->axisVec = glm::normalize(axis);
        r->to.x = degrees;
    }
    return TweenHandle(id);
}
TweenHandle Tweens::RotateAroundLocal(GameObject* object, const glm::vec3& axis, float degrees,
                                      double seconds) {
    if (glm::dot(axis, axis) <= 0.0f) {
        Log::Error("Tweens: RotateAroundLocal needs a non-zero axis");
        return {};
    }
    SlotId id = MakeTransform(Kind::RotateAroundLocal, object, seconds, "RotateAroundLocal");
    if (Record* r = Get(id)) {
        r->axisVec = glm::normalize(axis);
        r->to.x = degrees;
    }
    return TweenHandle(id);
}
TweenHandle Tweens::Scale(GameObject* object, const glm::vec3& s, double seconds) {
    SlotId id = MakeTransform(Kind::Scale, object, seconds, "Scale");
    if (Record* r = Get(id)) r->to = glm::vec4(s, 0);
    return TweenHandle(id);
}
TweenHandle Tweens::ScaleAxis(GameObject* object, int axis, float value, double seconds) {
    if (!CheckAxis(axis, "ScaleAxis")) return {};
    SlotId id = MakeTransform(Kind::ScaleAxis, object, seconds, "ScaleAxis");
    if (Record* r = Get(id)) {
        r->axis = static_cast<uint8_t>(axis);
        r->to.x = value;
    }
    return TweenHandle(id);
}

TweenHandle Tweens::Value(float from, float to, double seconds, std::function<void(float)> onUpdate,
                          TweenTarget target) {
    SlotId id = Make(Kind::Value, target, seconds);
    Record& r = *Get(id);
    // The start value is known already, so a delay does not change where the tween begins.
    r.from.x = from;
    r.to.x = to;
    // The callback sits in the same field that TweenHandle::OnUpdate sets, so calling OnUpdate on
    // the returned handle replaces it.
    r.onUpdate = std::move(onUpdate);
    return TweenHandle(id);
}

TweenHandle Tweens::To(TweenTarget target, Getter get, Setter set, const glm::vec4& to, double seconds) {
    if (!set) {
        Log::Error("Tweens: To needs a setter");
        return {};
    }
    SlotId id = Make(Kind::Property, target, seconds);
    Record& r = *Get(id);
    // The getter may be empty: Start then leaves the start value at zero in all components.
    r.get = std::move(get);
    r.set = std::move(set);
    r.to = to;
    return TweenHandle(id);
}

TweenHandle Tweens::To(TweenTarget target, std::function<float()> get, std::function<void(float)> set,
                       float to, double seconds) {
    if (!set) {
        Log::Error("Tweens: To needs a setter");
        return {};
    }
    Getter g;
    // The scalar travels in x and the other components stay 0. A missing getter is passed on as an
    // empty one, not wrapped, so the check in Start still sees it.
    if (get) g = [get = std::move(get)] { return glm::vec4(get(), 0, 0, 0); };
    return To(
        target, std::move(g), [set = std::move(set)](const glm::vec4& v) { set(v.x); },
        glm::vec4(to, 0, 0, 0), seconds);
}

TweenHandle Tweens::DelayedCall(double seconds, std::function<void()> callback) {
    return DelayedCall(TweenTarget{}, seconds, std::move(callback));
}

TweenHandle Tweens::DelayedCall(TweenTarget owner, double seconds, std::function<void()> callback) {
    SlotId id = Make(Kind::Call, owner, 0.0);
    Record& r = *Get(id);
    // The time goes into the delay and the duration stays 0, so Advance finishes the call as soon
    // as the wait is over.
    r.wait = std::max(0.0, seconds);
    // The frame clock already holds this frame's time: the wait counts from the next frame.
    if (SceneWorld::InFrame()) r.madeInFrame = Time::FrameCount();
    // The callback is the completion callback itself. A kill with complete = true therefore runs
    // it early, and calling OnComplete on the handle replaces it.
    r.onComplete = std::move(callback);
    return TweenHandle(id);
}

TweenHandle Tweens::Sequence(TweenTarget target) {
    // The duration is not used for a sequence; its length grows as steps and intervals are added.
    return TweenHandle(Make(Kind::Sequence, target, 0.0));
}

// ---------------------------------------------------------------- kill, pause, queries

void Tweens::Kill(TweenHandle handle, bool complete) {
    if (!Get(handle.Id())) return;
    if (complete) {
        Finish(handle.Id());
    } else {
        RemoveTree(handle.Id());
    }
}

int Tweens::Kill(TweenTarget target, bool complete) {
    if (target.IsNull()) return 0;
    // Steps inside sequences are matched as well, so this can take single steps out of a sequence
    // that plays on without them.
    return KillMatched(Match([&](const Record& r) { return r.target == target; }), complete);
}

int Tweens::KillWithId(TweenTarget target, int id, bool complete) {
    if (target.IsNull() || id == kNoTweenId) return 0;
    return KillMatched(Match([&](const Record& r) { return r.target == target && r.id == id; }), complete);
}

int Tweens::KillById(int id, bool complete) {
    if (id == kNoTweenId) return 0;
    return KillMatched(Match([&](const Record& r) { return r.id == id; }), complete);
}

int Tweens::KillAll(bool complete) {
    // Only outermost records are matched, since their steps end with them; the result counts a
    // sequence as one.
    return KillMatched(Match([](const Record& r) { return r.parent.IsNull(); }), complete);
}

void Tweens::Pause(TweenHandle handle) {
    if (Record* r = Get(RootOf(handle.Id()))) r->paused = true;
}
void Tweens::Resume(TweenHandle handle) {
    if (Record* r = Get(RootOf(handle.Id()))) r->paused = false;
}
int Tweens::Pause(TweenTarget target) {
    if (target.IsNull()) return 0;
    return SetPaused(Match([&](const Record& r) { return r.target == target; }), true);
}
int Tweens::Resume(TweenTarget target) {
    if (target.IsNull()) return 0;
    return SetPaused(Match([&](const Record& r) { return r.target == target; }), false);
}
int Tweens::PauseById(int id) {
    if (id == kNoTweenId) return 0;
    return SetPaused(Match([&](const Record& r) { return r.id == id; }), true);
}
int Tweens::ResumeById(int id) {
    if (id == kNoTweenId) return 0;
    return SetPaused(Match([&](const Record& r) { return r.id == id; }), false);
}
void Tweens::PauseAll() {
    SetPaused(Match([](const Record& r) { return r.parent.IsNull(); }), true);
}
void Tweens::ResumeAll() {
    SetPaused(Match([](const Record& r) { return r.parent.IsNull(); }), false);
}

bool Tweens::IsAlive(TweenHandle handle) {
    return Get(handle.Id()) != nullptr;
}
bool Tweens::IsPaused(TweenHandle handle) {
    if (!Get(handle.Id())) return false;
    // The paused flag of the outermost record decides, as it is the one Tick looks at.
    Record* root = Get(RootOf(handle.Id()));
    return root && root->paused;
}
bool Tweens::IsRunning(TweenHandle handle) {
    return IsAlive(handle) && !IsPaused(handle);
}
bool Tweens::IsTweening(TweenTarget target) {
    if (target.IsNull()) return false;
    for (SlotId id : S().order) {
        // Paused tweens and sequence steps count too, as do delayed calls owned by the target.
        Record* r = Get(id);
        if (r && r->target == target) return true;
    }
    return false;
}
size_t Tweens::Count() {
    return S().pool.Size();
}

// ---------------------------------------------------------------- frame

void Tweens::Tick(double scaledDt, double realDt) {
    auto& s = S();
    if (s.ticking) {
        Log::Error("Tweens: Tick called from inside a tick; ignored");
        return;
    }
    s.ticking = true;
    const size_t n = s.order.size();  // tweens made during the pass wait for the next tick
    // Walks by index because callbacks may append to the list and move its storage.
    for (size_t i = 0; i < n; ++i) {
        SlotId id = s.order[i];
        Record* r = Get(id);
        if (!r || !r->parent.IsNull()) continue;
        if (r->paused) {
            // Paused tweens do not reach the check in Advance, so without this one a paused tween
            // with a dead target would stay in the pool.
            if (!r->target.IsAlive()) RemoveTree(id);
            continue;
        }
        if (r->madeInFrame >= 0) {
            if (r->madeInFrame == Time::FrameCount()) continue;
            // The frame of creation is over, so the mark is dropped and the wait runs from this
            // tick on.
            r->madeInFrame = -1;
        }
        Advance(id, r->realTime ? realDt : scaledDt);
    }
    // Dead ids are removed only after the pass, so positions in the list do not shift while it is
    // being walked.
    std::erase_if(s.order, [&](SlotId id) {
        const Record* r = s.pool.Get(id);
        return r == nullptr;
    });
    s.ticking = false;
}

void Tweens::Reserve(size_t count) {
    auto& s = S();
    s.pool.Reserve(count);
    s.order.reserve(count);
    s.scratch.reserve(count);
}

void Tweens::Reset() {
    auto& s = S();
    FrameSystems::Remove(s.system);
    // The empty token is what makes EnsureSystem register the tick again when the next tween is
    // made.
    s.system = {};
    // Everything is dropped without completion callbacks.
    s.pool.Clear();
    s.order.clear();
    s.scratch.clear();
    s.ticking = false;
}

}  // namespace km

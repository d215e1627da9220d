#pragma once
// ArrowManager: the pool of a match's projectiles. A pool for an arrow row loads that row's arrow
// template ("Prefabs/Arrow/<prefabName>", ArrowLoader), makes a batch of clamp(count + 1, 1, 5)
// arrows (each with the row's hit effect and rotate flag), keeps them inactive under a new
// top-level object "ArrowGroup" and hands them out one at a time; an arrow handed out is never
// taken back. When the queue is empty, getArrow records its callback as the pending request and
// asks for a further batch; the batch answers the pending request (then cleared) and queues the
// rest. Before the first batch only the last request is kept. The shotgun's fake arrows are loaded
// one by one outside the batches (GetFakeArrow).
//
// The current pool is process-wide (getInstance / clearInstance; reset with the game layer), but
// its queued arrows and its group belong to the scene that was current when they were made: a
// queued arrow that died with its scene is skipped, and a batch whose group is gone makes a new
// group in the current scene. Templates arrive a few frames after the request (the resource
// loader's routines); a template that does not arrive leaves the pending request unanswered.
// A pool for an arrow id without an Arrow row logs one error line and then loads and calls
// nothing. Main thread only.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "data/TableDefines.h"
#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "frame/res/EquipPrefabLoader.h"

class ArrowObject;

// The arrow kind's template loader: the template itself reaches the callback (not an instance).
class ArrowLoader : public EquipPrefabLoader {
public:
    using TemplateLoaded = std::function<void(const km::TemplateRef&)>;
    // Nothing when the path is empty; else an asynchronous request (not cached, built in).
    void LoadTemplate(TemplateLoaded onLoaded);
};

class ArrowManager : public std::enable_shared_from_this<ArrowManager> {
public:
    using OnArrow = std::function<void(ArrowObject*)>;
    static constexpr int kMaxBatch = 5;

    // clamp(count + 1, 1, kMaxBatch), with no overflow at the top of the int range.
    static int BatchSize(int count);
    // The current pool; a new one for (arrowID, ArrowCount) when there is none (the arguments are
    // ignored while one exists).
    static std::shared_ptr<ArrowManager> getInstance(int arrowID, int ArrowCount);
    // The current pool, or none.
    static std::shared_ptr<ArrowManager> current();
    static bool HasInstance() { return current() != nullptr; }
    // Forgets the current pool (its objects stay).
    static void clearInstance();

    // One arrow to `one`, now or when the next batch is ready.
    void getArrow(OnArrow one);
    // One new arrow outside the pool, when its template arrives.
    void GetFakeArrow(OnArrow callback);
    // Forgets the handed-out arrows (they live on in targets and the field) and destroys the
    // queued ones.
    void SafeClearAll();
    // Destroys every handed-out and queued arrow.
    void ClearAll();

    int totalArrowCount() const { return totalArrowCount_; }
    bool preloadDone() const { return preloadDone_; }
    bool hasPendingRequest() const { return static_cast<bool>(getOneArrow_); }
    // Queued arrows (some may have died with their scene) and handed-out ones.
    size_t queued() const { return container_.size(); }
    const std::vector<km::Handle<ArrowObject>>& used() const { return used_; }
    // The arrow row; none for an id without a row.
    const corvane::ArrowDefine* arrowData() const { return hasRow_ ? &mArrowData_ : nullptr; }
    km::GameObject* ArrowGroup() const { return group_.Get(); }
    // The arrow id and the count the pool was made for.
    int arrowID() const { return arrowID_; }
    int requestedCount() const { return requestedCount_; }

    ArrowManager(int arrowID, int ArrowCount);

private:
    void InitLoader();
    void RequestBatch();
    void OnBatch(const km::TemplateRef& tmpl);
    // Takes the first live queued arrow into `used` and hands it to `callback`; false (nothing
    // taken) when no live arrow is queued.
    bool Deliver(const OnArrow& callback);
    ArrowObject* Make(const km::TemplateRef& tmpl);

    std::deque<km::Handle<ArrowObject>> container_;
    std::vector<km::Handle<ArrowObject>> used_;
    int arrowID_ = 0;
    int requestedCount_ = 0;
    int totalArrowCount_ = 1;
    ArrowLoader _loader;
    bool preloadDone_ = false;
    OnArrow getOneArrow_;
    corvane::ArrowDefine mArrowData_;
    bool hasRow_ = false;
    km::Handle<km::GameObject> group_;
};

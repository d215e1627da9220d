/*
 * Pools the arrows of one kind: a batch is loaded, instantiated inactive under a group object and
 * handed out one by one through callbacks. An arrow moves from container_ to used_ when delivered,
 * and a request that cannot be met waits in getOneArrow_ until a batch arrives. Load callbacks
 * hold the pool weakly, so a late load does nothing once the pool is gone.
 */
#include "shooting/projectile/ArrowManager.h"

#include <algorithm>
#include <cstdint>

#include "data/tables/DataManager.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "frame/core/Core.h"
#include "frame/util/OrvexUtils.h"
#include "shooting/projectile/ArrowObject.h"

namespace {

std::shared_ptr<ArrowManager>& Current() {
    static km::Resettable<std::shared_ptr<ArrowManager>> pool("ArrowManager", km::ResetLayer::Game);
    return *pool;
}

// Falls back to a default-built tier when the core has not set its hardware, so the loader can be
// initialised either way.
const DetectHardware& Tier() {
    if (const std::unique_ptr<DetectHardware>& tier = QelCore::Core::hardware) return *tier;
    static const DetectHardware fallback;
    return fallback;
}

}  // namespace

void ArrowLoader::LoadTemplate(TemplateLoaded onLoaded) {
    LoadPrefab(nullptr, [onLoaded = std::move(onLoaded)](const Qel::Loader::ResLoaderMgr::Object& obj,
                                                         const std::string&, const std::string&) {
        // A failed load or an object of another type never reaches the callback, so a waiting
        // request simply keeps waiting.
        const auto tmpl = std::dynamic_pointer_cast<const km::Template>(obj);
        if (tmpl && onLoaded) onLoaded(tmpl);
    });
}

int ArrowManager::BatchSize(int count) {
    // One spare is added to the request: 5 gives 6, and a negative count still gives 1. The sum is
    // 64-bit because the largest int plus one would overflow.
    return static_cast<int>(std::clamp<int64_t>(int64_t{count} + 1, 1, kMaxBatch));
}

std::shared_ptr<ArrowManager> ArrowManager::getInstance(int arrowID, int ArrowCount) {
    // The arguments count only when the pool is created; while one exists it is returned
    // unchanged, even for another arrow id.
    std::shared_ptr<ArrowManager>& pool = Current();
    if (!pool) {
        pool = std::make_shared<ArrowManager>(arrowID, ArrowCount);
        // The batch is requested here and not in the constructor, because weak_from_this yields
        // nothing until a shared_ptr owns the pool.
        pool->RequestBatch();
    }
    return pool;
}

std::shared_ptr<ArrowManager> ArrowManager::current() {
    return Current();
}

void ArrowManager::clearInstance() {
    Current().reset();
}

ArrowManager::ArrowManager(int arrowID, int ArrowCount)
    : arrowID_(arrowID), requestedCount_(ArrowCount), totalArrowCount_(BatchSize(ArrowCount)) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (const corvane::ArrowDefine* row = tables ? tables->GetArrowByID(arrowID) : nullptr) {
        mArrowData_ = *row;
        hasRow_ = true;
    } else {
        km::Log::Errorf("ArrowManager: no Arrow row {}, the pool makes no arrows", arrowID);
    }
    InitLoader();
    group_ = km::GameObject::Create("ArrowGroup")->GetHandle();
}

void ArrowManager::InitLoader() {
    // Without a row the path stays empty: every load does nothing.
    if (hasRow_) _loader.init(mArrowData_.prefabName, Tier(), EquipType::Arrow);
}

void ArrowManager::RequestBatch() {
    const std::weak_ptr<ArrowManager> self = weak_from_this();
    _loader.LoadTemplate([self](const km::TemplateRef& tmpl) {
        if (const std::shared_ptr<ArrowManager> pool = self.lock()) pool->OnBatch(tmpl);
    });
}

ArrowObject* ArrowManager::Make(const km::TemplateRef& tmpl) {
    km::GameObject* obj = km::Instantiate(*tmpl);
    ArrowObject* arrow = obj ? obj->GetComponent<ArrowObject>() : nullptr;
    // A prefab without an ArrowObject is destroyed at once, so no stray object stays in the scene.
    if (!arrow) {
        if (obj) km::GameObject::Destroy(obj);
        return nullptr;
    }
    arrow->SetArrowInfo(mArrowData_.hitEffect, mArrowData_.rotate > 0);
    return arrow;
}

void ArrowManager::OnBatch(const km::TemplateRef& tmpl) {
    // The group can vanish with its scene while the pool lives on, so it is made again when its
    // handle is dead.
    if (!group_.Get()) group_ = km::GameObject::Create("ArrowGroup")->GetHandle();
    km::GameObject* group = group_.Get();
    for (int i = 0; i < totalArrowCount_; ++i) {
        ArrowObject* arrow = Make(tmpl);
        if (!arrow) continue;
        OrvexUtils::AddChild(arrow->GetGameObject(), &group->GetTransform());
        arrow->GetGameObject()->SetActive(false);
        container_.push_back(arrow->GetHandleAs<ArrowObject>());
    }
    preloadDone_ = true;
    if (getOneArrow_ && Deliver(getOneArrow_)) getOneArrow_ = nullptr;
}

bool ArrowManager::Deliver(const OnArrow& callback) {
    // Dead handles are dropped only from the front, which is enough because arrows are taken from
    // there.
    while (!container_.empty() && !container_.front().Get())
        container_.pop_front();
    if (container_.empty()) return false;
    const km::Handle<ArrowObject> h = container_.front();
    container_.pop_front();
    // The arrow is listed as used and activated before the callback runs, so the callback sees a
    // consistent pool.
    used_.push_back(h);
    ArrowObject* arrow = h.Get();
    arrow->GetGameObject()->SetActive(true);
    if (callback) callback(arrow);
    return true;
}

void ArrowManager::getArrow(OnArrow one) {
    if (!preloadDone_) {
        // There is room for one waiting request: a second call before the first batch arrives
        // replaces the first.
        getOneArrow_ = std::move(one);
        return;
    }
    // The callback may ask again; the request it answers is cleared first.
    OnArrow answer = std::move(one);
    getOneArrow_ = nullptr;
    if (Deliver(answer)) return;
    // The pool has run dry, so the request is parked before the new load starts and OnBatch can
    // answer it even if the load finishes at once.
    getOneArrow_ = std::move(answer);
    InitLoader();
    RequestBatch();
}

// The arrow made here enters neither list nor the group, so the clear methods do not destroy it
// and its receiver has to.
void ArrowManager::GetFakeArrow(OnArrow callback) {
    InitLoader();
    const std::weak_ptr<ArrowManager> self = weak_from_this();
    _loader.LoadTemplate([self, callback = std::move(callback)](const km::TemplateRef& tmpl) {
        const std::shared_ptr<ArrowManager> pool = self.lock();
        ArrowObject* arrow = pool ? pool->Make(tmpl) : nullptr;
        if (arrow && callback) callback(arrow);
    });
}

void ArrowManager::SafeClearAll() {
    // Used arrows are forgotten, not destroyed, and stay in the scene; only idle ones are
    // destroyed. preloadDone_ stays as it was, so after a finished preload the next getArrow finds
    // the pool empty and loads a new batch.
    used_.clear();
    for (const auto& h : container_)
        if (ArrowObject* a = h.Get()) km::GameObject::Destroy(a->GetGameObject());
    container_.clear();
}

void ArrowManager::ClearAll() {
    // Used arrows must be destroyed first, because SafeClearAll drops their handles.
    for (const auto& h : used_)
        if (ArrowObject* a = h.Get()) km::GameObject::Destroy(a->GetGameObject());
    used_.clear();
    SafeClearAll();
}

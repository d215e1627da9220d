#include "engine/res/ResourceRequest.h"

#include "engine/core/FrameSystems.h"
#include "engine/core/Resettable.h"
#include "engine/time/Time.h"

namespace km {
namespace {

struct State {
    std::vector<std::shared_ptr<ResourceRequest>> pending;
    std::vector<std::shared_ptr<ResourceRequest>> scratch;
    SystemToken system;
};

State& S() {
    static Resettable<State> s("km.res.requests", ResetLayer::Systems);
    return *s;
}

}  // namespace

std::shared_ptr<ResourceRequest> ResourceRequest::Start(std::string path, Finish finish, int steps) {
    auto& s = S();
    auto r = std::make_shared<ResourceRequest>();
    r->path_ = std::move(path);
    r->finish_ = std::move(finish);
    r->steps_ = steps < 2 ? 2 : steps;
    r->requestedFrame_ = Time::FrameCount();
    // Registered on first use (and again after a reset, which drops the frame loop's systems).
    if (s.system.IsNull())
        s.system = FrameSystems::Add(FramePhase::Flush, "resource requests", [] { TickAll(); });
    s.pending.push_back(r);
    return r;
}

void ResourceRequest::TickAll() {
    auto& s = S();
    if (s.pending.empty()) return;
    // A finish may start new requests: step a copy, and new ones wait for the next frame.
    s.scratch.swap(s.pending);
    const long long frame = Time::FrameCount();
    for (auto& r : s.scratch) {
        if (r->requestedFrame_ < frame && ++r->step_ >= r->steps_) {
            if (r->finish_) r->finish_(*r);
            r->finish_ = nullptr;
            r->done_ = true;
            continue;
        }
        s.pending.push_back(r);
    }
    s.scratch.clear();
}

size_t ResourceRequest::PendingCount() {
    return S().pending.size();
}

void ResourceRequest::Reset() {
    auto& s = S();
    s.pending.clear();
    s.scratch.clear();
    s.system = {};
}

}  // namespace km

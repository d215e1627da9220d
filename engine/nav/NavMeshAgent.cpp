/*
 * Walks an agent to its destination along a list of corners. SetDestination has Plan add one
 * corner for each link to cross and a last one for the destination, and Update works through them
 * from the front. A link corner holds both ends of the crossing: reaching the near end sets
 * onLink_, and CompleteOffMeshLink drops the corner at the far end. Corners are stored without the
 * Up() offset, which is added whenever they are compared with the transform's position.
 */
#include "engine/nav/NavMeshAgent.h"

#include <deque>
#include <map>

#include "engine/nav/NavArea.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace km {
namespace {

// One crossing of a link in the direction it is walked; a reversed hop swaps the two ends.
struct Hop {
    OffMeshLink* link = nullptr;
    bool reversed = false;
    glm::vec3 from() const { return reversed ? link->EndPoint() : link->StartPoint(); }
    glm::vec3 to() const { return reversed ? link->StartPoint() : link->EndPoint(); }
};

// The fewest hops from area `a` to area `b` (breadth first over the links in their order);
// empty when none joins them.
std::vector<Hop> Route(NavArea* a, NavArea* b) {
    // The two vectors run in parallel: ends[i] holds the areas that edges[i] leaves and enters. A
    // two-way link adds an entry for each direction.
    std::vector<Hop> edges;
    std::vector<std::pair<NavArea*, NavArea*>> ends;
    for (OffMeshLink* l : OffMeshLink::All()) {
        NavArea* s = NavArea::At(l->StartPoint());
        NavArea* e = NavArea::At(l->EndPoint());
        // A link with an end on no area, or with both ends on the same one, cannot join two areas.
        if (!s || !e || s == e) continue;
        edges.push_back({l, false});
        ends.emplace_back(s, e);
        if (l->biDirectional) {
            edges.push_back({l, true});
            ends.emplace_back(e, s);
        }
    }
    std::map<NavArea*, int> via;  // area -> index of the edge it was reached by (-1: the start)
    via[a] = -1;
    std::deque<NavArea*> queue{a};
    while (!queue.empty() && !via.count(b)) {
        NavArea* at = queue.front();
        queue.pop_front();
        for (size_t i = 0; i < edges.size(); ++i) {
            // The first edge to reach an area keeps it, so link order decides between routes of
            // equal length.
            if (ends[i].first != at || via.count(ends[i].second)) continue;
            via[ends[i].second] = static_cast<int>(i);
            queue.push_back(ends[i].second);
        }
    }
    std::vector<Hop> hops;
    if (!via.count(b)) return hops;
    // Follows the edges back from b until the start's -1, putting each hop in front. For a route
    // A, B, C it finds B to C first, then places A to B before it.
    for (NavArea* at = b; via[at] >= 0; at = ends[static_cast<size_t>(via[at])].first)
        hops.insert(hops.begin(), edges[static_cast<size_t>(via[at])]);
    return hops;
}

}  // namespace

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    destination = target;
    hasDestination_ = true;
    // A crossing is finished first: the corners stay as they are, and CompleteOffMeshLink plans
    // the new route from the link's far end.
    if (onLink_) {
        replanAfterLink_ = true;
        return true;
    }
    Plan(GetTransform().GetPosition() - Up());
    return true;
}

void NavMeshAgent::Plan(const glm::vec3& from) {
    corners_.clear();
    NavArea* a = NavArea::At(from);
    NavArea* b = NavArea::At(destination);
    // With no route, or with either point outside the areas, only the final corner is added and
    // the agent heads straight for it.
    if (a && b && a != b)
        for (const Hop& h : Route(a, b))
            corners_.push_back({h.from(), h.link->GetHandleAs<OffMeshLink>(), h.to()});
    corners_.push_back({destination, {}, {}});
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    glm::vec3 at = GetTransform().GetPosition() - Up();
    float sum = 0.0f;
    for (size_t i = 0; i < corners_.size(); ++i) {
        const Corner& c = corners_[i];
        if (i == 0 && onLink_) {
            at = c.linkEnd;
            continue;
        }
        sum += glm::length(c.point - at);
        at = c.point;
        if (c.link.Get()) {
            sum += glm::length(c.linkEnd - at);
            at = c.linkEnd;
        }
    }
    return sum;
}

OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const {
    OffMeshLinkData d;
    if (!onLink_ || corners_.empty()) return d;
    const Corner& c = corners_.front();
    d.valid = true;
    if (OffMeshLink* l = c.link.Get()) d.name = l->Name();
    d.startPos = c.point;
    d.endPos = c.linkEnd;
    return d;
}

void NavMeshAgent::CompleteOffMeshLink() {
    if (!onLink_ || corners_.empty()) return;
    // Copied because the erase below destroys the corner, while Plan still needs the point.
    const glm::vec3 end = corners_.front().linkEnd;
    onLink_ = false;
    GetTransform().SetPosition(end + Up());
    corners_.erase(corners_.begin());
    if (replanAfterLink_) {
        replanAfterLink_ = false;
        Plan(end);
    }
}

void NavMeshAgent::Update() {
    // Cleared on each update, so waiting, arriving and crossing a link all leave it zero. Only the
    // plain walking step at the end sets it.
    velocity_ = glm::vec3(0.0f);
    if (!hasDestination_ || isStopped || speed <= 0.0f || corners_.empty()) return;
    Transform& t = GetTransform();
    const glm::vec3 pos = t.GetPosition();
    const float step = speed * static_cast<float>(Time::DeltaTime());
    if (onLink_) {
        // Without automatic crossing the agent stays put until CompleteOffMeshLink is called from
        // elsewhere.
        if (!autoTraverseOffMeshLink) return;
        const glm::vec3 to = corners_.front().linkEnd + Up() - pos;
        const float dist = glm::length(to);
        if (dist <= step) {
            CompleteOffMeshLink();
            return;
        }
        if (step > 0.0f) t.SetPosition(pos + to / dist * step);
        return;
    }
    const Corner& next = corners_.front();
    const bool last = corners_.size() == 1;
    const glm::vec3 to = next.point + Up() - pos;
    const float dist = glm::length(to);
    // With stoppingDistance 2, dist 2.5 and step 1, the remaining 0.5 fits in the step, so the
    // agent moves 0.5 and is done. Already within 2, it finishes without moving.
    if (last && stoppingDistance > 0.0f && dist - stoppingDistance <= step) {
        // Stops stoppingDistance short of the destination, on the line to it.
        if (dist > stoppingDistance) t.SetPosition(pos + to / dist * (dist - stoppingDistance));
        hasDestination_ = false;
        return;
    }
    if (dist <= step) {
        t.SetPosition(next.point + Up());
        // The corner stays in the list during the crossing because its linkEnd is still needed. If
        // the link no longer exists, the corner is dropped like a plain waypoint.
        if (next.link.Get()) {
            onLink_ = true;
        } else if (last) {
            hasDestination_ = false;
        } else {
            corners_.erase(corners_.begin());
        }
        return;
    }
    if (step <= 0.0f) return;
    // dist is greater than a positive step here, so the division is never by zero.
    const glm::vec3 dir = to / dist;
    t.SetPosition(pos + dir * step);
    velocity_ = dir * speed;
}

}  // namespace km

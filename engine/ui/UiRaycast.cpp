/*
 * Walks the canvas hierarchy depth first, in drawing order, tests the enabled graphics against a
 * screen point and sorts the hits so that the one in front comes first. A Walker carries the point
 * and a shared candidate list through the recursion; Finish sorts that list and copies out the
 * hits. RaycastAll starts one walk per enabled root canvas, RaycastCanvas a single walk at the
 * given canvas, and both refresh the canvases before they walk.
 */
#include "engine/ui/UiRaycast.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"

namespace km {

namespace {

// Pairs a hit with the sort keys that only Finish needs; they are dropped when the hits are copied
// out.
struct Candidate {
    UiRaycastHit hit;
    int modeRank = 0;    // 0 overlay, 1 camera/world
    int canvasRank = 0;  // enable order of the root canvas
    int unit = 0;        // walk order of the sorting canvas (root or overriding sub-canvas)
};

struct Walker {
    glm::vec2 screen;
    std::vector<Candidate>* out;
    const std::vector<Canvas*>* canvases;
    int units = 0;

    // The rank is the index in the Canvas::GetAll list, so it relies on the order of that list. A
    // canvas that is not listed gets -1 and loses the tie against a listed one.
    int RankOf(Canvas* c) const {
        for (size_t i = 0; i < canvases->size(); ++i)
            if ((*canvases)[i] == c) return static_cast<int>(i);
        return -1;
    }

    // Visits the subtree of `t` that belongs to the sorting canvas `sorting`.
    void Visit(Transform& t, Canvas* sorting, int unit, int& depth) {
        GameObject* obj = t.GetGameObject();
        if (!obj->IsAlive() || !obj->IsActiveInHierarchy()) return;
        // An overriding sub-canvas is visited again from the same transform with itself as
        // `sorting`; `c != sorting` then fails, which ends the recursion here. It takes a new unit
        // and counts depth from 0, so the parent's count is untouched.
        if (Canvas* c = obj->GetComponent<Canvas>();
            c && c != sorting && c->IsActiveAndEnabled() && c->overrideSorting) {
            int subDepth = 0;
            Visit(t, c, ++units, subDepth);
            return;
        }
        if (Graphic* g = obj->GetComponent<Graphic>(); g && g->IsActiveAndEnabled()) {
            // Counted before Test looks at raycastTarget: if a plain picture is drawn first and a
            // button next, the button has depth 1 even though the picture can't be hit.
            int d = depth++;
            Test(g, sorting, unit, d);
        }
        for (int i = 0; i < t.GetChildCount(); ++i)
            Visit(*t.GetChild(i), sorting, unit, depth);
    }

    void Test(Graphic* g, Canvas* sorting, int unit, int depth) {
        if (!g->raycastTarget) return;
        RectTransform* rt = g->GetRectTransform();
        if (!rt) return;
        if (!CanvasGroup::EffectOn(g->GetGameObject()).blocksRaycasts) return;
        Camera* cam = sorting->GetEventCamera();
        glm::vec2 local;
        if (!RectUtility::ScreenPointToLocalPoint(*rt, screen, cam, local)) return;
        if (!rt->GetRect().Contains(local)) return;
        if (!g->IsRaycastLocationValid(local)) return;
        Candidate c;
        c.hit.object = g->GetGameObject()->GetHandle();
        c.hit.graphic = g->GetHandleAs<Graphic>();
        c.hit.canvas = sorting->GetHandleAs<Canvas>();
        c.hit.sortOrder = sorting->GetEffectiveSortOrder();
        c.hit.depth = depth;
        c.hit.localPoint = local;
        c.modeRank = sorting->GetEffectiveRenderMode() == RenderMode::ScreenSpaceOverlay ? 0 : 1;
        c.canvasRank = RankOf(sorting->GetRootCanvas());
        c.unit = unit;
        out->push_back(c);
    }
};

int Finish(std::vector<Candidate>& cands, std::vector<UiRaycastHit>& out) {
    std::stable_sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) {
        // Depths from different units can't be compared, so the unit decides first: with equal
        // orders and root canvas, unit 2 at depth 0 comes before unit 1 at depth 7.
        if (a.modeRank != b.modeRank) return a.modeRank < b.modeRank;
        if (a.hit.sortOrder != b.hit.sortOrder) return a.hit.sortOrder > b.hit.sortOrder;
        if (a.canvasRank != b.canvasRank) return a.canvasRank > b.canvasRank;
        if (a.unit != b.unit) return a.unit > b.unit;
        return a.hit.depth > b.hit.depth;
    });
    for (auto& c : cands)
        out.push_back(c.hit);
    // This is the number of new hits only because both callers clear `out` first.
    return static_cast<int>(out.size());
}

}  // namespace

int UiRaycast::RaycastAll(const glm::vec2& screen, std::vector<UiRaycastHit>& out) {
    out.clear();
    Canvas::RefreshAll();
    std::vector<Canvas*> canvases;
    Canvas::GetAll(canvases);
    std::vector<Candidate> cands;
    Walker w{screen, &cands, &canvases};
    for (Canvas* c : canvases) {
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        int depth = 0;
        w.Visit(c->GetTransform(), c, ++w.units, depth);
    }
    return Finish(cands, out);
}

int UiRaycast::RaycastCanvas(Canvas* canvas, const glm::vec2& screen, std::vector<UiRaycastHit>& out) {
    out.clear();
    if (!canvas || !canvas->IsActiveAndEnabled()) return 0;
    Canvas::RefreshAll();
    std::vector<Canvas*> canvases;
    Canvas::GetAll(canvases);
    std::vector<Candidate> cands;
    Walker w{screen, &cands, &canvases};
    int depth = 0;
    // The canvas may be nested without sorting on its own, so its hits are filed under its sorting
    // canvas. Depth then counts from this subtree, not from the root.
    w.Visit(canvas->GetTransform(), canvas->GetSortingCanvas(), 0, depth);
    return Finish(cands, out);
}

GameObject* UiRaycast::Topmost(const glm::vec2& screen) {
    std::vector<UiRaycastHit> hits;
    RaycastAll(screen, hits);
    return hits.empty() ? nullptr : hits.front().object.Get();
}

}  // namespace km

/*
 * Brings a scroll view to rest with one child in the centre. Awake works out for each child the
 * content offset that centres it; OnEndDrag picks the offset nearest to where the drag left the
 * content, and Update eases the content there over the next frames. Dir decides whether y or x is
 * used throughout. The offsets come from the children and sizes found in Awake, so children added,
 * removed or resized later are not reflected in them.
 */
#include "ui/list/ScrollRectCenter.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

glm::vec2 SizeOf(km::Transform* t) {
    km::RectTransform* r = t ? km::GetRectTransform(t->GetGameObject()) : nullptr;
    return r ? r->GetSizeDelta() : glm::vec2(0.0f);
}

}  // namespace

void ScrollRectCenter::Awake() {
    km::ScrollRect* scroll = GetGameObject()->GetComponent<km::ScrollRect>();
    if (!scroll) {
        km::Log::Errorf("ScrollRect is null");
        return;
    }
    _scrollView = scroll->GetHandleAs<km::ScrollRect>();
    km::RectTransform* contentRect = scroll->content.Get();
    km::GameObject* content = contentRect ? contentRect->GetGameObject() : nullptr;
    _content = content ? content->GetHandle() : km::Handle<km::GameObject>{};
    km::LayoutGroup* layout = content ? content->GetComponent<km::LayoutGroup>() : nullptr;
    if (!layout) km::Log::Errorf("LayoutGroup component is null");
    // Centring the first or last child can move the content past the edge of the view, which a
    // clamped or elastic scroll view would resist.
    scroll->movementType = km::ScrollRect::MovementType::Unrestricted;
    if (!content) return;

    // A missing layout makes all three casts null, so the checks below return with no offsets
    // stored, and OnEndDrag then does nothing.
    auto* vertical = dynamic_cast<km::VerticalLayoutGroup*>(layout);
    auto* horizontal = dynamic_cast<km::HorizontalLayoutGroup*>(layout);
    auto* grid = dynamic_cast<km::GridLayoutGroup*>(layout);
    km::RectTransform* own = km::GetRectTransform(GetGameObject());
    const glm::vec2 size = own ? own->GetRect().Size() : glm::vec2(0.0f);
    km::Transform& ct = content->GetTransform();
    const int n = ct.GetChildCount();
    float p = 0.0f;
    if (Dir == ScrollDir::Vertical) {
        if (!vertical && !grid) {
            km::Log::Errorf("Vertical ScrollView is using HorizontalLayoutGroup");
            return;
        }
        for (int i = 0; i < n; ++i) {
            // Offsets grow downwards through the list: in a view 400 high, with children 100 high
            // and spacing 10, the first is 50 - 200 = -150 and the second -150 + 10 + 50 + 50 =
            // -40.
            if (vertical) {
                const float h = SizeOf(ct.GetChild(i)).y;
                p = i == 0 ? h / 2.0f - size.y / 2.0f
                           : p + vertical->GetSpacing() + h / 2.0f + SizeOf(ct.GetChild(i - 1)).y / 2.0f;
            } else {
                const float cell = grid->GetCellSize().y;
                p = i == 0 ? cell / 2.0f - size.y / 2.0f : p + cell + grid->GetSpacing().y;
            }
            _childrenPos.push_back(p);
        }
    } else {
        if (!horizontal && !grid) {
            km::Log::Errorf("Horizontal ScrollView is using VerticalLayoutGroup");
            return;
        }
        for (int i = 0; i < n; ++i) {
            // The signs are reversed here, since the content moves left to reach later children:
            // with the same numbers as widths the offsets are 150 and then 40.
            if (horizontal) {
                const float w = SizeOf(ct.GetChild(i)).x;
                p = i == 0 ? size.x / 2.0f - w / 2.0f
                           : p - (horizontal->GetSpacing() + w / 2.0f + SizeOf(ct.GetChild(i - 1)).x / 2.0f);
            } else {
                const float cell = grid->GetCellSize().x;
                p = i == 0 ? size.x / 2.0f - cell / 2.0f : p - (cell + grid->GetSpacing().x);
            }
            _childrenPos.push_back(p);
        }
    }
}

km::GameObject* ScrollRectCenter::CurCenterChildItem() const {
    km::GameObject* content = _content.Get();
    // The index is -1 during a drag, and children may have been removed since the offsets were
    // taken, so both ends are checked.
    if (!content || _curCenterChildIndex < 0 ||
        _curCenterChildIndex >= content->GetTransform().GetChildCount())
        return nullptr;
    return content->GetTransform().GetChild(_curCenterChildIndex)->GetGameObject();
}

void ScrollRectCenter::OnBeginDrag(const km::PointerEvent&) {
    // Stops the easing so that Update does not pull against the finger.
    _isCentering = false;
    _curCenterChildIndex = -1;
}

void ScrollRectCenter::OnDrag(const km::PointerEvent&) {}

void ScrollRectCenter::OnEndDrag(const km::PointerEvent&) {
    km::GameObject* content = _content.Get();
    if (!content || _childrenPos.empty()) return;
    const glm::vec3 at = content->GetTransform().GetLocalPosition();
    const float current = Dir == ScrollDir::Vertical ? at.y : at.x;
    int best = 0;
    // With offsets -150 and -40 and the content at -90, the distances are 60 and 50, so child 1 is
    // chosen. On a tie the lower index stays.
    for (int i = 1; i < static_cast<int>(_childrenPos.size()); ++i)
        if (std::fabs(_childrenPos[i] - current) < std::fabs(_childrenPos[best] - current)) best = i;
    _targetPos = _childrenPos[best];
    _curCenterChildIndex = best;
    _isCentering = true;
}

void ScrollRectCenter::Update() {
    if (!_isCentering) return;
    km::GameObject* content = _content.Get();
    if (!content) return;
    km::Transform& t = content->GetTransform();
    glm::vec3 p = t.GetLocalPosition();
    // v refers into p, so writing v changes the one coordinate and p carries the others back
    // unchanged.
    float& v = Dir == ScrollDir::Vertical ? p.y : p.x;
    float k = MoveToCenterSpeed * static_cast<float>(km::Time::DeltaTime());
    // Each frame covers the share k of the distance left, so the move slows towards its end: k =
    // 0.16 takes -90 towards -40 by 8, to -82. The cap at 1 keeps a long frame from overshooting.
    k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
    v = v + (_targetPos - v) * k;
    t.SetLocalPosition(p);
    // The share never quite closes the gap by itself, so a rest below 0.01 counts as arrived.
    if (std::fabs(v - _targetPos) < 0.01f) _isCentering = false;
}

KM_COMPONENT(ScrollRectCenter, "ScrollRectCenter", km::Field("Dir", &ScrollRectCenter::Dir),
             km::Field("MoveToCenterSpeed", &ScrollRectCenter::MoveToCenterSpeed));

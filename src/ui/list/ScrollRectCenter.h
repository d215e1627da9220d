#pragma once
// ScrollRectCenter: after a drag, snaps the scroll rect on the same object so that the child
// nearest to the centre comes to rest there.
//
// Stops, computed once when the object is created, one per child present then, in child order:
//   vertical (Dir 1), H = own height, h(i) = child i's height (its size delta):
//     vertical layout  p(0) = h(0)/2 - H/2, p(i) = p(i-1) + spacing + h(i)/2 + h(i-1)/2
//     grid layout      p(0) = cell height/2 - H/2, p(i) = p(i-1) + cell height + spacing y
//   horizontal (Dir 0), W = own width, w(i) = child i's width:
//     horizontal layout p(0) = W/2 - w(0)/2, p(i) = p(i-1) - (spacing + w(i)/2 + w(i-1)/2)
//     grid layout       p(0) = W/2 - cell width/2, p(i) = p(i-1) - (cell width + spacing x)
// Without a scroll rect: "ScrollRect is null" and nothing else. Without a layout group on the
// content: "LayoutGroup component is null" (set-up goes on); a layout of the other axis (or none)
// logs "Vertical ScrollView is using HorizontalLayoutGroup" / "Horizontal ScrollView is using
// VerticalLayoutGroup" and stores no stops. The scroll rect becomes Unrestricted.
//
// Begin drag stops centring; end drag picks the stop nearest to the content's local y (vertical)
// or x (horizontal), the first of equally near ones; then every frame the coordinate = lerp(it,
// target, MoveToCenterSpeed * dt) until within 0.01 of the target. Main thread only.

#include <vector>

#include "engine/content/FieldTraits.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/ScrollRect.h"

enum class ScrollDir { Horizontal = 0, Vertical = 1 };
KM_ENUM_NAMES(ScrollDir, {"Horizontal", ScrollDir::Horizontal}, {"Vertical", ScrollDir::Vertical});

class ScrollRectCenter : public km::Component {
public:
    ScrollDir Dir = ScrollDir::Horizontal;
    float MoveToCenterSpeed = 10.0f;

    // The child at the current centre index, or null.
    km::GameObject* CurCenterChildItem() const;
    const std::vector<float>& ChildrenPos() const { return _childrenPos; }
    int CurCenterChildIndex() const { return _curCenterChildIndex; }
    bool IsCentering() const { return _isCentering; }

    void Awake() override;
    void Update() override;
    void OnEndDrag(const km::PointerEvent& e) override;
    void OnDrag(const km::PointerEvent& e) override;
    void OnBeginDrag(const km::PointerEvent& e) override;

private:
    bool _isCentering = false;
    km::Handle<km::ScrollRect> _scrollView;
    km::Handle<km::GameObject> _content;
    std::vector<float> _childrenPos;
    float _targetPos = 0.0f;
    int _curCenterChildIndex = -1;
};

#pragma once
// ScrollView3DUtil: a paged carousel. `transContent` slides along its local x by
// `SingleItemWidth` per page: page i shows when its local x is x0 - i * SingleItemWidth, with x0
// its x on page 0; y and z never change. Pages run from 0 to MaxIndex.
//
//   SetMaxIndex(n)   MaxIndex = n - 1 (callers pass the number of items)
//   SetIndex(i)      only for 0 <= i <= MaxIndex: CurIndex = i, the content's x moves by
//                    -SingleItemWidth * i from where it stands, at once (call it while page 0 is
//                    shown), OnPageChange(i), canMove = true
//   MoveLeft/Right   while canMove and a page exists that way: SE_CHANGEWEAPON, then one step
//   step             CurIndex +-1 at once, canMove = false, the content tweens one item width
//                    (0.25 s for the buttons, 0.5 s for a drag); when the tween ends
//                    OnPageChange(CurIndex) and canMove = true
//   drags            the largest per-frame |x| movement of the drag is kept; at its end, when it
//                    is above DragMinValue and canMove, one step against the finger (a finger
//                    moved right shows the previous page), without sound
//
// While a step runs, buttons and drags are refused (SetIndex still acts). Main thread only.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"

enum class MoveDirection { None = 0, Left = 1, Right = 2 };

class ScrollView3DUtil : public km::Component {
public:
    static constexpr double kButtonStep = 0.25;
    static constexpr double kDragStep = 0.5;

    float SingleItemWidth = 0.0f;
    km::Handle<km::GameObject> transContent;
    float DragMinValue = 5.0f;
    MoveDirection direction = MoveDirection::None;
    int CurIndex = 0;
    int MaxIndex = 0;
    bool canMove = true;
    float maxDeltaX = 0.0f;
    std::function<void(int)> OnPageChange;

    void SetMaxIndex(int max);
    void SetIndex(int index);
    void MoveLeft();
    void MoveRight();

    void OnBeginDrag(const km::PointerEvent& e) override;
    void OnDrag(const km::PointerEvent& e) override;
    void OnEndDrag(const km::PointerEvent& e) override;

    void OnDestroy() override;

private:
    // One page towards `index` (previous when below CurIndex, next when above).
    void Step(int index, double seconds);

    km::TweenHandle tween_;
};

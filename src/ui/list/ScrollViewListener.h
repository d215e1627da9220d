#pragma once
// ScrollViewListener: the paged list of ScrollView3DUtil for a rectangle of a screen, with its own
// two buttons and the toolkit's drag events. `content`'s local x is x0 - i * SingleItemWidth on
// page i. Steps take 0.5 s, buttons and drags alike, and play no sound.
//
//   created          CurIndex = 0, originalPos = the content's local position
//   first active     btn_left steps back, btn_right forward (while canMove and a page exists)
//   SetCurIndex(i)   CurIndex = i and the content moves by -SingleItemWidth * i at once; no bounds
//                    check, no event, canMove unchanged
//   OnClickToJump(i) one step towards i (one page whatever the distance); equal: nothing
//   ResetPosition    the content back to originalPos (CurIndex stays)
//   drags            as ScrollView3DUtil
//
// Nothing in the game drives it; a screen template may carry it. Main thread only.

#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/list/ScrollView3DUtil.h"

class ScrollViewListener : public km::Component {
public:
    static constexpr double kStep = 0.5;

    float SingleItemWidth = 0.0f;
    km::Handle<km::RectTransform> content;
    float DragMinValue = 5.0f;
    MoveDirection direction = MoveDirection::None;
    int CurIndex = 0;
    int MaxIndex = 4;
    bool canMove = true;
    glm::vec3 originalPos{0.0f};
    float maxDeltaX = 0.0f;
    std::function<void(int)> OnPageChange;
    km::Handle<km::Button> btn_left;
    km::Handle<km::Button> btn_right;

    void SetMaxIndex(int max);
    void SetCurIndex(int index);
    void OnClickToJump(int index);
    void ResetPosition();

    void Awake() override;
    void Start() override;
    void OnBeginDrag(const km::PointerEvent& e) override;
    void OnDrag(const km::PointerEvent& e) override;
    void OnEndDrag(const km::PointerEvent& e) override;
    void OnDestroy() override;

private:
    km::GameObject* Content() const;

    km::TweenHandle tween_;
};

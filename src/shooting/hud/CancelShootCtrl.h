#pragma once
// CancelShootCtrl: the label and hint of a cancel area of the shoot screen. When it starts, the
// cancel texts (cancelAndroid, cancelIOS, cancelTipsTxt) read "CANCEL" ("取消" in the China
// edition, Global::isCnVersion, off in this build). A pointer pressed on the area or entering it
// shows cancelTips; released or leaving, it hides them. The cancelling itself is the battle
// view's, which also hides the hint when it cancels. Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class CancelShootCtrl : public km::Component {
public:
    km::Handle<km::Text> cancelAndroid;
    km::Handle<km::Text> cancelIOS;
    km::Handle<km::GameObject> cancelTips;
    km::Handle<km::Text> cancelTipsTxt;

    void Start() override;
    void OnPointerDown(const km::PointerEvent&) override { ShowTips(true); }
    void OnPointerEnter(const km::PointerEvent&) override { ShowTips(true); }
    void OnPointerUp(const km::PointerEvent&) override { ShowTips(false); }
    void OnPointerExit(const km::PointerEvent&) override { ShowTips(false); }

private:
    void ShowTips(bool show);
};

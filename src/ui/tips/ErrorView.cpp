/*
 * Wires the close button at start; the click callback holds a handle instead of this, so it does
 * nothing once the view is gone.
 */
#include "ui/tips/ErrorView.h"

#include "engine/content/ComponentRegistry.h"

void ErrorView::Start() {
    const km::Handle<ErrorView> me = GetHandleAs<ErrorView>();
    if (km::Button* close = btn_close.Get())
        close->OnClick().Add([me] {
            if (ErrorView* view = me.Get()) view->shutdown();
        });
}

KM_COMPONENT(ErrorView, "ErrorView", km::Field("btn_close", &ErrorView::btn_close),
             km::Op("shutdown", &ErrorView::shutdown));

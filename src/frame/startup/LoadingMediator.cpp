/*
 * Turns loading notifications into calls on the curtain. The view is held by handle and looked up
 * for each notification, so a destroyed curtain is skipped.
 */
#include "frame/startup/LoadingMediator.h"

#include "frame/startup/LoadingView.h"

LoadingMediator::LoadingMediator(std::string name, km::GameObject* view)
    : km::Mediator(std::move(name), view) {
    if (LoadingView* v = view ? view->GetComponent<LoadingView>() : nullptr)
        view_ = v->GetHandleAs<LoadingView>();
}

LoadingView* LoadingMediator::view() const {
    return view_.Get();
}

void LoadingMediator::HandleNotification(const km::Notification& notification) {
    const std::string& name = notification.GetName();
    if (name == "loading") {
        if (LoadingView* v = view()) v->showLoadingView(false, notification.GetType());
    } else if (name == "loadpro") {
        // A body that is not a float is ignored.
        if (const float* fraction = notification.BodyAs<float>()) {
            // Stored before the view is looked up, so LastProgress stays current even without a
            // curtain.
            lastProgress_ = *fraction;
            if (LoadingView* v = view()) v->reportProgress(*fraction);
        }
    }
}

#pragma once
// ErrorView: an error dialog with a close button, which no screen opens. When it starts its
// close button is wired to shutdown(), which does nothing.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class ErrorView : public km::Component {
public:
    km::Handle<km::Button> btn_close;

    void Start() override;
    void shutdown() {}
};

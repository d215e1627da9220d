#pragma once
// TalentController: the talent screen ("Prefabs/UI/TalentCanvas"), opened by the menu tab bar's
// talent tab. So far a stand-in: SetBookMarkPanel keeps the tab bar, and the close button
// destroys that bar (when one was kept) and the screen. Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class UIBookMarkPanel;

class TalentController : public km::Component {
public:
    km::Handle<km::Button> btnClose;
    km::Handle<UIBookMarkPanel> bookMarkPanel;

    void SetBookMarkPanel(UIBookMarkPanel* bar);
    void OnClickClose();

    void Start() override;
};

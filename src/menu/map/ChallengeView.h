#pragma once
// ChallengeView: the older paged level grid (nothing in the game opens it). showChallenge
// splits the level list into pages of columns x rows entries (as the list's cell template, a
// ChallengePage, holds; always at least one page, possibly empty), hands them to the PageView
// in its children with the cell action and jumps to the page of the next level. BtnRight and
// BtnLeft glide one page on. Main thread only.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "menu/entry/EnterViewPanel.h"
#include "menu/entry/StageWrapperData.h"

class PageView;

class ChallengeView : public km::Component {
public:
    km::Handle<km::Button> btnRight;
    km::Handle<km::Button> btnLeft;

    void Start() override;
    void showChallenge(const std::vector<StageWrapperData>& list, EnterViewPanel::Loader worker);
    void BtnRight();
    void BtnLeft();

private:
    km::Handle<PageView> pageView_;
};

#pragma once
// LevelStarts: the display parts of a level cell: the medal (crown, star group, three stars),
// the level number, the touch target, the selection frame and the star animation.
//
//   operation    crown  starts  start1  start2  start3
//   ShowCrown    on     on      on      on      on
//   ShowGold     off    on      on      on      on
//   ShowSilver   off    on      on      on      off
//   ShowCopper   off    on      on      off     off
//   Hid          off    off     (the three stars are left as they are)
//
// Missing parts are skipped. Main thread only.

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class LevelStarts : public km::Component {
public:
    static constexpr const char* kStarClip = "MainInterfaceStarAni";

    km::Handle<km::GameObject> crown;
    km::Handle<km::GameObject> starts;
    km::Handle<km::GameObject> start1;
    km::Handle<km::GameObject> start2;
    km::Handle<km::GameObject> start3;
    km::Handle<km::Text> levelText;
    km::Handle<km::Button> btn;
    km::Handle<km::GameObject> bgSelect;
    km::Handle<km::ClipPlayer> starAnim;

    void ShowCrown() { Show(true, true, true, true, true); }
    void ShowGold() { Show(false, true, true, true, true); }
    void ShowSilver() { Show(false, true, true, true, false); }
    void ShowCopper() { Show(false, true, true, false, false); }
    void Hid();

private:
    void Show(bool c, bool s, bool s1, bool s2, bool s3);
};

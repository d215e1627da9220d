#pragma once
// InputScript: a replayable script of device input (the runner's `--input FILE`), parsed into
// actions; InputScriptPlayer (engine/input/InputScriptPlayer.h) turns it into frames.
//
// Line format: one action per line; '#' starts a comment; blank lines are skipped. Words are
// separated by spaces; a word may be put in double quotes to hold spaces.
//
//   WHEN ACTION ARGUMENTS...
//
// WHEN   a frame number ("12"; frame 1 is the first frame, 0 counts as 1), or seconds of real
//        time with an "s" ("1.5s": the first frame whose time reaches 1.5 s). Lines need not be
//        in order; actions due in the same frame run in line order.
// ACTION (X Y are screen pixels, origin bottom-left, y up; FINGER is a number 0..99):
//   down FINGER X Y        the finger touches down                   -> Began this frame
//   move FINGER X Y        the finger moves                          -> Moved
//   up FINGER [X Y]        the finger lifts (moving there first)     -> Ended
//   cancel FINGER          the device gives the touch up             -> Cancelled
//   drag FINGER N X1 Y1 X2 Y2 [X3 Y3 ...]
//                          down at the first point; along the path at an even speed over the
//                          next N frames (N >= 1), at the last point in frame WHEN + N; up in
//                          frame WHEN + N + 1
//   tap X Y [FINGER]       down this frame, up the next (finger 0 unless given)
//   tapbutton PATH [FINGER]
//                          a tap at the screen point of the button at object path PATH
//                          ("Canvas/Pause/BtnQuit"), looked up when due; an unknown or
//                          ambiguous path stops the replay with an error
//   tapwait PATH [SECONDS] a tap (finger 0) in the first frame from WHEN on in which PATH names
//                          exactly one active, interactable button that the UI ray cast at its
//                          centre reaches (a covered button, or two that fit, are waited for);
//                          a '*' segment in PATH stands for any chain of zero or more objects
//                          ("*/btnContinue", "LeveLEnterInfo(Clone)/*/btnAD"). After SECONDS
//                          (60) of real time without one, the replay stops with an error
//   gui press TEXT         a press of the immediate-mode GUI button drawn with TEXT
//                          (engine/gui/Gui.h): from WHEN on, the first frame whose last GUI
//                          pass drew such a button presses it, so it answers in the next pass;
//                          after 60 s of real time without one the replay stops with an error
//   key down|up|press KEY  KEY is a name or code (engine/input/KeyCode.h: "space", "back", "a",
//                          "f1", "27"); press = down this frame, up the next
//   pause                  the application goes to the background
//   resume                 the application comes back
//   dumpui                 prints the active UI tree as it stands when the frame begins
//
// Several fingers are several FINGER numbers. Example (tests/engine/input/fixtures/sample.input):
//
//   1   tap 540 960
//   10  drag 0 4 100 100 100 300 300 300
//   0.5s key press back
//   40  pause
//   45  resume
//
// A line that does not parse is one error line ("input script NAME line N: ...") and no script.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace km {

struct InputAction {
    enum class Type { Down, Move, Up, Cancel, Drag, Tap, TapButton, TapWait, GuiPress, Key, Pause, Resume, DumpUi };
    enum class KeyAct { Down, Up, Press };

    Type type = Type::Tap;
    int line = 0;
    bool byTime = false;
    int64_t frame = 1;
    double time = 0;
    int finger = 0;
    int frames = 0;                 // drag
    std::vector<glm::vec2> points;  // down/move/up/tap: one; drag: the path
    std::string path;               // tapbutton, tapwait; gui press: the button's text
    double waitSeconds = 60;        // tapwait, gui press
    int key = 0;
    KeyAct keyAct = KeyAct::Press;
};

class InputScript {
public:
    static std::optional<InputScript> Parse(std::string_view text, std::string_view name = "input");
    // Reads and parses a file; a missing or unreadable file is one error line.
    static std::optional<InputScript> Load(const std::filesystem::path& file);

    const std::vector<InputAction>& Actions() const { return actions_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::vector<InputAction> actions_;
};

}  // namespace km

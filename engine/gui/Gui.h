#pragma once
// Gui: the immediate-mode GUI of the developer tools, headless. A component that draws adds a
// drawer (usually in OnEnable, removed in OnDisable); once a frame, after the frame's updates and
// deferred destruction (FramePhase::Flush, order kGuiPassOrder), the GUI pass runs every drawer
// in the order they were added, and each drawing call records one control:
//
//   void OnEnable() override { gui_ = km::Gui::AddDrawer([this] { OnGUI(); }); }
//   void OnDisable() override { km::Gui::RemoveDrawer(gui_); }
//   void OnGUI() {
//       km::Gui::SetColor(km::Gui::kRed);
//       if (km::Gui::Button({0, 0, 100, 100}, "next")) ...;      // placed by rectangle
//       km::Gui::BeginHorizontal();                              // a row, laid out left to right
//       if (km::Gui::Button("a", 150, 150)) ...;
//       km::Gui::EndHorizontal();
//       scroll = km::Gui::BeginScrollView(scroll);               // a list below the row
//       km::Gui::Label("line");
//       km::Gui::EndScrollView();
//   }
//
// Each control is recorded with its kind, its rectangle in screen pixels (origin top-left, y
// down), its text, the colour and the label font size at the time it was drawn.
//   - Placed controls (with a rectangle) sit at the rectangle, offset by the groups they are in
//     (BeginGroup(rect) adds rect's corner to every control until EndGroup) and by the scroll
//     views they are in.
//   - Laid-out controls (no rectangle) take the next place of the layout: one below the other
//     from the top-left of the screen, group or scroll view, or left to right inside
//     BeginHorizontal/EndHorizontal (a row is as high as its highest control). A laid-out label
//     is as high as its line (kLineHeight, or 1.2 times a set font size) and 0 wide (it fits its
//     text).
//   - A scroll view is laid out at the next place and holds a vertical layout of its own, shifted
//     by minus the scroll position; headless nothing drags it, so BeginScrollView returns the
//     position it was given.
//   - Colour: white at the start of each drawer's turn; SetColor changes it for what follows.
//     Font size: the label style's, kept across passes (0, the default, until SetFontSize).
//
// Input reaches the next pass, never the one running: Press(text) makes the first button drawn
// with that text in the next pass answer true, once; Type(text, field) makes the field-th text
// field (0 is the first) of the next pass return that text. A press that no button of the next
// pass takes is dropped. The last pass's controls stay readable until the next pass (LastPass,
// DrawnButton, Dump: the runner's UI dump and the input script's `gui press`).
//
// Drawing calls outside a pass record nothing and answer as if nothing were pressed. Unbalanced
// Begin/End calls are closed at the end of each drawer's turn. Main thread only; the service
// registry's reset (layer Systems) drops the drawers, the last pass and waiting input.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace km {

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const GuiRect&) const = default;
};

enum class GuiControlKind { Box, Label, Button, TextField, Group, ScrollView };

const char* GuiControlKindName(GuiControlKind kind);

struct GuiControl {
    GuiControlKind kind = GuiControlKind::Label;
    GuiRect rect;
    std::string text;
    glm::vec4 color{1.0f};
    int fontSize = 0;
};

class Gui {
public:
    static constexpr int kGuiPassOrder = 50;
    static constexpr float kLineHeight = 20.0f;
    static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};

    // ---- drawing (inside a pass) ----
    static void Box(const GuiRect& rect, std::string_view text);
    static void Label(const GuiRect& rect, std::string_view text);
    static bool Button(const GuiRect& rect, std::string_view text);
    static std::string TextField(const GuiRect& rect, std::string_view text);
    static void Label(std::string_view text);
    static bool Button(std::string_view text, float width, float height);
    static void BeginGroup(const GuiRect& rect);
    static void EndGroup();
    static void BeginHorizontal();
    static void EndHorizontal();
    static glm::vec2 BeginScrollView(glm::vec2 scroll);
    static void EndScrollView();
    static void SetColor(const glm::vec4& color);
    static glm::vec4 Color();
    static void SetFontSize(int size);
    static int FontSize();

    // ---- passes ----
    using Drawer = std::function<void()>;
    // Returns the drawer's id (0 for an empty drawer, which is not added).
    static int AddDrawer(Drawer drawer);
    static void RemoveDrawer(int id);
    static size_t DrawerCount();
    // Runs one pass now (the frame system's call; tests may call it between frames).
    static void RunPass();
    static bool InPass();
    static const std::vector<GuiControl>& LastPass();
    // Whether the last pass drew a button with exactly this text.
    static bool DrawnButton(std::string_view text);

    // ---- input for the next pass ----
    static void Press(std::string text);
    static void Type(std::string text, int field = 0);

    // The last pass's controls, one line each: `gui <kind> <x> <y> <w> <h> "<text>" <r,g,b,a>
    // <font size>`; empty when the last pass drew nothing.
    static std::string Dump();
};

}  // namespace km

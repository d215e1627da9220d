/*
 * Runs the registered drawers once per pass and turns their drawing calls into a list of recorded
 * controls. A stack of areas tracks where placed and laid-out controls go, and closing a row or
 * scroll view feeds its size back to the area below it on the stack. RunPass takes over the
 * waiting presses and typed texts at its start, gives the drawers their turns, then publishes the
 * finished list as the last pass. All of this shares one resettable state, and the inPass flag in
 * it decides whether a drawing call does anything.
 */
#include "engine/gui/Gui.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/core/CallbackList.h"
#include "engine/core/FrameSystems.h"
#include "engine/core/Resettable.h"

namespace km {
namespace {

struct Area {
    enum class Kind { Root, Group, Scroll, Row };
    Kind kind = Kind::Root;
    glm::vec2 origin{0.0f};  // where placed controls of this area start (groups, scroll views)
    glm::vec2 start{0.0f};   // where its layout started
    glm::vec2 cursor{0.0f};  // the next laid-out place
    float rowHeight = 0.0f;
    float width = 0.0f;
    // An index into GuiState::current rather than a pointer, because later controls can make that
    // vector reallocate before the scroll view is closed.
    size_t record = 0;  // the scroll view's control
};

struct GuiState {
    // Held by shared_ptr so that a drawer removed during its own turn stays alive in the copy
    // RunPass iterates.
    std::vector<std::pair<int, std::shared_ptr<Gui::Drawer>>> drawers;
    int nextDrawer = 1;
    PhaseSystem system;
    bool inPass = false;
    std::vector<GuiControl> current;
    std::vector<GuiControl> last;
    std::vector<Area> areas;
    glm::vec4 color = Gui::kWhite;
    int fontSize = 0;
    // Press and Type fill the Next containers; drawing calls read the others. RunPass moves one
    // into the other, so input given during a pass waits for the following one.
    std::vector<std::string> pressesNext, presses;
    std::map<int, std::string> typedNext, typed;
    int fieldIndex = 0;
};

GuiState& S() {
    static Resettable<GuiState> s("km.gui.state", ResetLayer::Systems, [](GuiState& g) {
        g.system.Forget();
        g = GuiState{};
    });
    return *s;
}

// Rows are skipped because they don't shift placed controls. Origins are already absolute, so the
// innermost one is enough: a group at (10, 20) holding a group at (5, 5) gives (15, 25), and a box
// at (1, 1) in it lands at (16, 26).
glm::vec2 PlacedOffset(const GuiState& s) {
    for (auto it = s.areas.rbegin(); it != s.areas.rend(); ++it)
        if (it->kind != Area::Kind::Row) return it->origin;
    return {0.0f, 0.0f};
}

// A row grows to the right and remembers its highest control; other areas grow downwards and
// remember their widest one.
void Advance(Area& a, glm::vec2 size) {
    if (a.kind == Area::Kind::Row) {
        a.cursor.x += size.x;
        a.rowHeight = std::max(a.rowHeight, size.y);
    } else {
        a.cursor.y += size.y;
        a.width = std::max(a.width, size.x);
    }
}

// The next laid-out place for a control of `size`; the area moves past it.
glm::vec2 LayOut(GuiState& s, glm::vec2 size) {
    // The stack is non-empty during a drawer's turn: RunPass puts the root area there and the End
    // calls refuse to pop it.
    Area& a = s.areas.back();
    const glm::vec2 p = a.cursor;
    Advance(a, size);
    return p;
}

// Copies the current colour and font size into the control, so later changes don't affect it. The
// returned index lets EndScrollView fill in the size afterwards.
size_t Record(GuiState& s, GuiControlKind kind, const GuiRect& rect, std::string_view text) {
    s.current.push_back(GuiControl{kind, rect, std::string(text), s.color, s.fontSize});
    return s.current.size() - 1;
}

GuiRect Placed(const GuiState& s, const GuiRect& r) {
    const glm::vec2 o = PlacedOffset(s);
    return {r.x + o.x, r.y + o.y, r.width, r.height};
}

// Removes one matching press, so of two buttons with the same text the first drawn takes it. Two
// queued presses of one text can answer two buttons.
bool TakePress(GuiState& s, std::string_view text) {
    auto it = std::find(s.presses.begin(), s.presses.end(), text);
    if (it == s.presses.end()) return false;
    s.presses.erase(it);
    return true;
}

// A font size of 20 gives a height of 24; zero or a negative size falls back to kLineHeight.
float LabelHeight(const GuiState& s) {
    return s.fontSize > 0 ? s.fontSize * 1.2f : Gui::kLineHeight;
}

// Goes through the public End calls so that open rows and scroll views still pass their size on to
// their parent. The End call is chosen by the top area's kind, so it pops that area and the loop
// ends with just the root left.
void CloseAreas(GuiState& s) {
    while (s.areas.size() > 1) {
        switch (s.areas.back().kind) {
            case Area::Kind::Row:
                Gui::EndHorizontal();
                break;
            case Area::Kind::Scroll:
                Gui::EndScrollView();
                break;
            default:
                Gui::EndGroup();
                break;
        }
    }
}

}  // namespace

const char* GuiControlKindName(GuiControlKind kind) {
    switch (kind) {
        case GuiControlKind::Box:
            return "box";
        case GuiControlKind::Label:
            return "label";
        case GuiControlKind::Button:
            return "button";
        case GuiControlKind::TextField:
            return "field";
        case GuiControlKind::Group:
            return "group";
        case GuiControlKind::ScrollView:
            return "scroll";
    }
    return "?";
}

void Gui::Box(const GuiRect& rect, std::string_view text) {
    auto& s = S();
    if (s.inPass) Record(s, GuiControlKind::Box, Placed(s, rect), text);
}

void Gui::Label(const GuiRect& rect, std::string_view text) {
    auto& s = S();
    if (s.inPass) Record(s, GuiControlKind::Label, Placed(s, rect), text);
}

bool Gui::Button(const GuiRect& rect, std::string_view text) {
    auto& s = S();
    if (!s.inPass) return false;
    Record(s, GuiControlKind::Button, Placed(s, rect), text);
    return TakePress(s, text);
}

// Fields are numbered across all drawers of the pass, and the count moves on even when nothing was
// typed for this one. The control records the typed text, not the caller's, when there is any.
std::string Gui::TextField(const GuiRect& rect, std::string_view text) {
    auto& s = S();
    if (!s.inPass) return std::string(text);
    std::string value(text);
    if (auto it = s.typed.find(s.fieldIndex); it != s.typed.end()) value = it->second;
    ++s.fieldIndex;
    Record(s, GuiControlKind::TextField, Placed(s, rect), value);
    return value;
}

void Gui::Label(std::string_view text) {
    auto& s = S();
    if (!s.inPass) return;
    const float h = LabelHeight(s);
    // The layout cursor is already in screen coordinates, so laid-out controls don't go through
    // Placed.
    const glm::vec2 p = LayOut(s, {0.0f, h});
    Record(s, GuiControlKind::Label, {p.x, p.y, 0.0f, h}, text);
}

bool Gui::Button(std::string_view text, float width, float height) {
    auto& s = S();
    if (!s.inPass) return false;
    const glm::vec2 p = LayOut(s, {width, height});
    Record(s, GuiControlKind::Button, {p.x, p.y, width, height}, text);
    return TakePress(s, text);
}

// Pushes an area without advancing the parent's layout, so laid-out controls after EndGroup
// continue where they were before the group.
void Gui::BeginGroup(const GuiRect& rect) {
    auto& s = S();
    if (!s.inPass) return;
    const GuiRect r = Placed(s, rect);
    Record(s, GuiControlKind::Group, r, "");
    const glm::vec2 o{r.x, r.y};
    s.areas.push_back(Area{Area::Kind::Group, o, o, o});
}

void Gui::EndGroup() {
    auto& s = S();
    // An End call that doesn't match the innermost area is ignored; here an open row inside the
    // group makes EndGroup do nothing.
    if (s.inPass && s.areas.size() > 1 && s.areas.back().kind == Area::Kind::Group) s.areas.pop_back();
}

// The row starts at the parent's cursor but keeps the parent's origin, as it affects laid-out
// controls alone.
void Gui::BeginHorizontal() {
    auto& s = S();
    if (!s.inPass) return;
    const glm::vec2 c = s.areas.back().cursor;
    s.areas.push_back(Area{Area::Kind::Row, s.areas.back().origin, c, c});
}

void Gui::EndHorizontal() {
    auto& s = S();
    if (!s.inPass || s.areas.size() < 2 || s.areas.back().kind != Area::Kind::Row) return;
    // Copied before the pop, which destroys the element. Buttons of 150x150 and 100x50 give the
    // parent a step of 250x150.
    const Area row = s.areas.back();
    s.areas.pop_back();
    Advance(s.areas.back(), {row.cursor.x - row.start.x, row.rowHeight});
}

glm::vec2 Gui::BeginScrollView(glm::vec2 scroll) {
    auto& s = S();
    if (!s.inPass) return scroll;
    const glm::vec2 p = s.areas.back().cursor;
    const size_t rec = Record(s, GuiControlKind::ScrollView, {p.x, p.y, 0.0f, 0.0f}, "");
    // Only the content is shifted: with the view at (0, 150) and a scroll of (0, 30), the content
    // starts at (0, 120) while the view's own rectangle stays at (0, 150).
    const glm::vec2 o = p - scroll;
    Area a{Area::Kind::Scroll, o, o, o};
    a.record = rec;
    s.areas.push_back(a);
    return scroll;
}

void Gui::EndScrollView() {
    auto& s = S();
    if (!s.inPass || s.areas.size() < 2 || s.areas.back().kind != Area::Kind::Scroll) return;
    const Area a = s.areas.back();
    s.areas.pop_back();
    // Start and cursor carry the same scroll shift, so the height doesn't depend on it. Two
    // default labels give 40, the whole content rather than a visible window.
    const glm::vec2 size{a.width, a.cursor.y - a.start.y};
    s.current[a.record].rect.width = size.x;
    s.current[a.record].rect.height = size.y;
    Advance(s.areas.back(), size);
}

void Gui::SetColor(const glm::vec4& color) {
    S().color = color;
}
glm::vec4 Gui::Color() {
    return S().color;
}
void Gui::SetFontSize(int size) {
    S().fontSize = size;
}
int Gui::FontSize() {
    return S().fontSize;
}

int Gui::AddDrawer(Drawer drawer) {
    // Ids start at 1, so 0 can stand for "not added" and removing it changes nothing.
    if (!drawer) return 0;
    auto& s = S();
    const int id = s.nextDrawer++;
    s.drawers.emplace_back(id, std::make_shared<Drawer>(std::move(drawer)));
    s.system.Ensure(FramePhase::Flush, "gui", kGuiPassOrder, [] { Gui::RunPass(); });
    return id;
}

void Gui::RemoveDrawer(int id) {
    std::erase_if(S().drawers, [id](const auto& d) { return d.first == id; });
}

size_t Gui::DrawerCount() {
    return S().drawers.size();
}

void Gui::RunPass() {
    auto& s = S();
    // A drawer that calls RunPass during its turn gets no nested pass, which would clear the
    // controls recorded so far.
    if (s.inPass) return;
    s.inPass = true;
    s.current.clear();
    s.presses = std::move(s.pressesNext);
    // A moved-from vector has an unspecified content, so it is cleared explicitly.
    s.pressesNext.clear();
    s.typed = std::move(s.typedNext);
    s.typedNext.clear();
    s.fieldIndex = 0;
    // A drawer added or removed during the pass takes effect from the next one.
    std::vector<std::pair<int, std::shared_ptr<Drawer>>> drawers = s.drawers;
    for (const auto& [id, d] : drawers) {
        // The live list is checked again before each turn: a drawer removed by an earlier one is
        // skipped in this same pass, while an added one is absent from the copy and waits.
        if (std::none_of(s.drawers.begin(), s.drawers.end(), [id](const auto& e) { return e.first == id; }))
            continue;
        // Each drawer lays out from the top-left again, so laid-out controls of two drawers can
        // overlap.
        s.areas.assign(1, Area{});
        s.color = kWhite;
        (*d)();
        // Must run while inPass is set; otherwise the End calls would return without popping and
        // the loop would not finish.
        CloseAreas(s);
    }
    s.areas.clear();
    s.presses.clear();
    s.typed.clear();
    // Replaced only here, so a drawer that reads LastPass during a pass still sees the previous
    // one.
    s.last = std::move(s.current);
    s.current.clear();
    s.inPass = false;
}

bool Gui::InPass() {
    return S().inPass;
}

// The reference shows the next pass's controls once that has run; copy the list to keep it.
const std::vector<GuiControl>& Gui::LastPass() {
    return S().last;
}

bool Gui::DrawnButton(std::string_view text) {
    const auto& last = S().last;
    return std::any_of(last.begin(), last.end(), [text](const GuiControl& c) {
        return c.kind == GuiControlKind::Button && c.text == text;
    });
}

void Gui::Press(std::string text) {
    S().pressesNext.push_back(std::move(text));
}

void Gui::Type(std::string text, int field) {
    // A second text for the same field replaces the first, unlike presses, which queue up.
    S().typedNext[field] = std::move(text);
}

// A white 150x150 button "a" at the origin with the default font reads: gui button 0 0 150 150 "a"
// 1,1,1,1 0
std::string Gui::Dump() {
    std::string out;
    for (const GuiControl& c : S().last)
        out += fmt::format("gui {} {:g} {:g} {:g} {:g} \"{}\" {:g},{:g},{:g},{:g} {}\n",
                           GuiControlKindName(c.kind), c.rect.x, c.rect.y, c.rect.width, c.rect.height,
                           c.text, c.color.x, c.color.y, c.color.z, c.color.w, c.fontSize);
    return out;
}

}  // namespace km

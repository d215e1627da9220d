/*
 * Renders UI objects as indented text. Dump refreshes the canvases and starts a Walk at each
 * enabled root one; Walk recurses through the children, and Line appends one object's parts to the
 * string they share. Line asks for the component types in a fixed order and skips absent ones, so
 * the parts of a line keep their order.
 */
#include "engine/ui/UiDump.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace km {

namespace {

// Keeps a text with line feeds on a single output line. The backslash is escaped too, so a typed
// backslash followed by n stays distinct from a real line feed. Working byte by byte leaves UTF-8
// intact, because multibyte sequences contain no ASCII bytes.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

const char* Off(const Component& c) {
    return c.IsEnabled() ? "" : "-off";
}

// IsInteractable also requires the component to be active and enabled, so a switched-off widget
// reads "disabled" and carries "-off" as well.
const char* State(const Selectable& s) {
    return s.IsInteractable() ? "interactable" : "disabled";
}

void Line(const GameObject& o, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += o.GetName();
    if (!o.IsActiveSelf()) out += " (inactive)";
    if (Canvas* c = o.GetComponent<Canvas>()) {
        const char* mode = "overlay";
        if (c->renderMode == RenderMode::ScreenSpaceCamera) mode = "camera";
        if (c->renderMode == RenderMode::WorldSpace) mode = "world";
        out += fmt::format(" canvas({} sort={}){}", mode, c->sortOrder, Off(*c));
    }
    if (RectTransform* rt = o.GetComponent<RectTransform>()) {
        Camera* cam = RectUtility::EventCameraOf(*rt);
        auto corners = rt->GetWorldCorners();
        // The first corner seeds both extremes and the loop widens them, which gives the upright
        // box around a rotated rectangle: a 100 by 100 pixel square turned by 45 degrees prints as
        // about 141x141.
        glm::vec2 mn = RectUtility::WorldToScreenPoint(cam, corners[0]);
        glm::vec2 mx = mn;
        for (int i = 1; i < 4; ++i) {
            glm::vec2 p = RectUtility::WorldToScreenPoint(cam, corners[i]);
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
        out += fmt::format(" rect({:g},{:g} {:g}x{:g})", mn.x, mn.y, mx.x - mn.x, mx.y - mn.y);
    }
    if (CanvasGroup* g = o.GetComponent<CanvasGroup>())
        out += fmt::format(" group(alpha={:g} interactable={} blocks={}){}", g->alpha,
                           g->interactable ? 1 : 0, g->blocksRaycasts ? 1 : 0, Off(*g));
    if (Image* i = o.GetComponent<Image>()) {
        const std::string& name = i->GetSpriteName();
        out += fmt::format(" image(sprite={} alpha={:g}", name.empty() ? "-" : name, i->color.w);
        if (i->type == Image::Type::Filled) out += fmt::format(" fill={:g}", i->GetFillAmount());
        // The bracket closes separately because the fill part is optional and belongs inside it.
        out += ")";
        out += Off(*i);
    }
    if (RawImage* r = o.GetComponent<RawImage>())
        out += fmt::format(" rawimage(texture={} alpha={:g}){}", r->texture.empty() ? "-" : r->texture,
                           r->color.w, Off(*r));
    if (Text* t = o.GetComponent<Text>())
        out += fmt::format(" text(\"{}\"){}", Escape(t->GetText()), Off(*t));
    if (Button* b = o.GetComponent<Button>())
        out += fmt::format(" button({}{}){}", State(*b), b->IsPressed() ? " pressed" : "", Off(*b));
    if (Toggle* t = o.GetComponent<Toggle>())
        out += fmt::format(" toggle({} {}){}", t->IsOn() ? "on" : "off", State(*t), Off(*t));
    if (Slider* s = o.GetComponent<Slider>())
        out += fmt::format(" slider(value={:g} min={:g} max={:g} {}){}", s->GetValue(), s->GetMinValue(),
                           s->GetMaxValue(), State(*s), Off(*s));
    if (ScrollRect* s = o.GetComponent<ScrollRect>()) {
        glm::vec2 n = s->GetNormalizedPosition();
        out += fmt::format(" scroll({:g},{:g}){}", n.x, n.y, Off(*s));
    }
    out += '\n';
}

void Walk(const GameObject& o, int depth, std::string& out) {
    if (!o.IsAlive()) return;
    Line(o, depth, out);
    // Tested after Line, so the inactive object itself is still listed.
    if (!o.IsActiveSelf()) return;
    const Transform& t = o.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i)
        Walk(*t.GetChild(i)->GetGameObject(), depth + 1, out);
}

}  // namespace

// The root is written without indent however deep it sits in its scene. Unlike Dump, this does not
// call Canvas::RefreshAll first.
std::string UiDump::DumpObject(const GameObject& root) {
    std::string out;
    Walk(root, 0, out);
    return out;
}

std::string UiDump::Dump() {
    Canvas::RefreshAll();
    std::vector<Canvas*> canvases;
    Canvas::GetAll(canvases);
    std::string out;
    // A nested canvas is reached by the walk from its root, so starting at it too would list it
    // twice.
    for (Canvas* c : canvases)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) Walk(*c->GetGameObject(), 0, out);
    return out;
}

}  // namespace km

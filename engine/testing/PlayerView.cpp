/*
 * Works out from the last recorded frame what a player would see, and taps only what passes those
 * checks. Draw commands are flattened in paint order, so a backwards search finds the top-most
 * one; alpha, clip, quad, fill and shape decide whether a command paints a point. LookAt chooses
 * an object's point and words the reason when it is not visible there. The tap methods add an
 * event system raycast, then either tap or record a test failure at the caller's line and return
 * false. Instance ids link the recorded commands to live components, which may have changed or
 * gone since the frame.
 */
#include "engine/testing/PlayerView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unordered_set>

#include "engine/base/Debug.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/testing/FrameRecorder.h"
#include "engine/testing/InputHelpers.h"
#include "engine/testing/UiHelpers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"

namespace engine::testing {

namespace {

using Shape = FrameRecorder::Shape;
using Ids = std::unordered_set<int>;

// One command of the last frame with what the recorder noted about it.
struct Item {
    // Points into the recorder's own passes, so an Item must not be used after the recorder has
    // replaced that frame.
    const DrawCommand* c = nullptr;
    Shape shape = Shape::Quad;
    const RenderPass* pass = nullptr;
};

// The recorder, with a frame in it: put back and a frame drawn when it is missing.
FrameRecorder& Frame() {
    // An existing frame is used as it is, so changes made to objects since it was drawn do not
    // show until the test renders again.
    FrameRecorder* recorder = FrameRecorder::installed();
    if (recorder == nullptr || recorder->framesDrawn() == 0) {
        recorder = &FrameRecorder::Install();
        Graphics::Render();
    }
    return *recorder;
}

// The last frame's commands in drawing order; `screenOnly` leaves out passes into textures.
std::vector<Item> Items(const FrameRecorder& recorder, bool screenOnly = true) {
    std::vector<Item> out;
    const auto& shapes = recorder.shapes();
    // Shapes form one flat list across the passes, so the index also advances for commands that
    // are left out. With 3 commands in a texture pass, the first screen command after it takes
    // shapes[3]. A command without a noted shape counts as a full quad.
    size_t index = 0;
    for (const auto& pass : recorder.passes()) {
        for (const DrawCommand& c : pass.commands) {
            if (!screenOnly || pass.pass.target == nullptr)
                out.push_back({&c, index < shapes.size() ? shapes[index] : Shape::Quad, &pass.pass});
            ++index;
        }
    }
    return out;
}

// The SDL backend paints nothing for an alpha that rounds to 0 of 255.
bool VisibleAlpha(Color c) { return c.a * 255.0f >= 0.5f; }

// The signed area of the parallelogram two vectors span; 0 when they are parallel.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// The upright box around the corners. For a rotated quad it is larger than the quad: a unit square
// turned by 45 degrees gives a box about 1.41 wide.
Rect BoundsOf(const std::array<Vector2, 4>& q) {
    Vector2 lo = q[0], hi = q[0];
    for (const Vector2& p : q) {
        lo = Vector2::Min(lo, p);
        hi = Vector2::Max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// The two edges that meet at corner 0 span the area. The absolute value keeps mirrored quads,
// whose cross product is negative. Shows divides by this same product and relies on this check to
// keep it away from 0.
bool HasArea(const DrawCommand& c) {
    return std::abs(Cross(c.quad[3] - c.quad[0], c.quad[1] - c.quad[0])) >= 1e-3f;
}

std::string_view Shown(const DrawCommand& c) { return c.visibleText.empty() ? c.text : c.visibleText; }

// Whether a command paints anything at all, whatever its colour: a label with no text, a quad
// with no area or an image filled to nothing do not.
bool PaintsSomething(const DrawCommand& c) {
    if (!HasArea(c)) return false;
    if (c.kind == DrawKind::Text) return !Shown(c).empty();
    return c.kind != DrawKind::Image || c.imageType != ImageType::Filled || c.fillAmount > 0.0f;
}

// The weight is told from the font's name alone, in any letter case. The cast to unsigned char is
// needed because tolower is undefined for negative char values.
bool BoldFace(std::string_view font) {
    std::string lower(font);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find("bold") != std::string::npos;
}

// A measured width of 0 or less for a line with text counts as no measurement and falls through to
// the estimate.
float LineWidth(std::string_view line, float pixelSize, bool bold, SdlBackend* sdl) {
    if (line.empty()) return 0.0f;
    if (sdl != nullptr) {
        if (const float w = sdl->MeasureLine(line, pixelSize, bold); w > 0.0f) return w;
    }
    // Without the faces: the layouts' own estimate, half the size per character.
    return ui::Font::MeasureLine(line, pixelSize, bold);
}

// Where a label's text shows inside its box. The width is the measured one when the SDL backend
// has its faces (else estimated as layouts do headless), wrapped at spaces to the box as the
// backend wraps; lines are counted 1.2 font sizes apart, as layouts count them (the DejaVu faces'
// line skip is 1.16 sizes). Tags of rich text are not measured apart: the text as shown is.
Rect TextArea(const DrawCommand& c, SdlBackend* sdl) {
    const Rect box = BoundsOf(c.quad);
    const std::string_view shown = Shown(c);
    if (shown.empty() || !HasArea(c)) return Rect(box.center(), Vector2(0, 0));
    // The size is taken in whole screen pixels: a font size of 14 at scale 1.5 gives 21, and a
    // result of 2 is raised to 4.
    const float size = std::clamp(std::round(c.fontSize * c.pixelScale), 4.0f, 256.0f);
    const bool bold = BoldFace(c.font);
    int lines = 0;
    float widest = 0.0f;
    auto addLine = [&](std::string_view line) {
        ++lines;
        widest = std::max(widest, LineWidth(line, size, bold, sdl));
    };
    size_t start = 0;
    // The comparison includes the end of the text so that a closing newline adds an empty line:
    // "a\n" counts as 2 lines, which makes the area taller.
    while (start <= shown.size()) {
        size_t end = shown.find('\n', start);
        if (end == std::string_view::npos) end = shown.size();
        const std::string_view paragraph = shown.substr(start, end - start);
        if (!c.wordWrap || paragraph.empty()) {
            addLine(paragraph);
        } else {
            std::string line;
            size_t at = 0;
            while (at < paragraph.size()) {
                size_t next = paragraph.find(' ', at);
                if (next == std::string_view::npos) next = paragraph.size();
                const std::string_view word = paragraph.substr(at, next - at);
                std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
                // A line is closed only when it already holds something, so a word wider than the
                // box gets a line of its own and is not split. With a box of 50 and 10 per
                // character, "aaa bb c" closes "aaa" because "aaa bb" needs 60, then keeps "bb c"
                // at 40: 2 lines, widest 40.
                if (!line.empty() && LineWidth(longer, size, bold, sdl) > box.width) {
                    addLine(line);
                    line = std::string(word);
                } else {
                    line = std::move(longer);
                }
                at = next + 1;
            }
            addLine(line);
        }
        start = end + 1;
    }
    // One long word can exceed the box even when wrapping, so the width is capped there. Without
    // wrapping the text may stick out of its box and the area follows it.
    const float width = c.wordWrap ? std::min(widest, box.width) : widest;
    const float height = static_cast<float>(lines) * size * 1.2f;
    // The alignment's value is read as row times 3 plus column: 5 gives column 2 and row 1, at the
    // right edge and halfway up.
    const int column = static_cast<int>(c.alignment) % 3, row = static_cast<int>(c.alignment) / 3;
    const float x = column == 0 ? box.x : column == 1 ? box.center().x - width / 2 : box.xMax() - width;
    // Screen y grows upwards, so the top row hangs from yMax. In a box from y 100 to 140, two
    // lines of size 10 are 24 high and start at y 116.
    const float y = row == 0 ? box.yMax() - height : row == 1 ? box.center().y - height / 2 : box.y;
    return Rect(x, y, width, height);
}

// A label is measured by its text rather than its box, so the centre of the area falls on the text
// even when a short word sits in one corner of a wide box.
Rect AreaOf(const Item& item, SdlBackend* sdl) {
    return item.c->kind == DrawKind::Text ? TextArea(*item.c, sdl) : BoundsOf(item.c->quad);
}

// Takes a point as fractions of the quad's two edges, 0 to 1. For a diamond, (0.75, 0.75) becomes
// x = y = 0.5, whose sum of 1 is just inside.
bool InShape(Shape shape, float s, float t) {
    // The SDL backend's placeholder outlines, in the quad's square from -1 to 1.
    const float x = 2 * s - 1, y = 2 * t - 1;
    switch (shape) {
        case Shape::Quad:
            return true;
        case Shape::Diamond:
            return std::abs(x) + std::abs(y) <= 1;
        case Shape::Ellipse:
            return x * x + y * y <= 1;
        // A thin stem from y -0.9 to 0.1, joined to a circle of radius 0.5 around (0, 0.3).
        case Shape::Crop:
            return (std::abs(x) <= 0.06f && y >= -0.9f && y <= 0.1f) ||
                   x * x + (y - 0.3f) * (y - 0.3f) <= 0.25f;
        // A trunk below y -0.3 and a triangle above y -0.4, whose half width shrinks from 0.9 at
        // its base to 0 at y 1. The two overlap slightly, so no gap opens between them.
        case Shape::Tree:
            return (std::abs(x) <= 0.15f && y <= -0.3f) ||
                   (y >= -0.4f && std::abs(x) <= 0.9f * (1 - y) / 1.4f);
    }
    return true;
}

// Whether a filled image's fill covers a point of its square, cut as the SDL backend cuts it.
bool InFill(const DrawCommand& c, float s, float t) {
    if (c.kind != DrawKind::Image || c.imageType != ImageType::Filled || c.fillAmount >= 1.0f) return true;
    const float f = std::clamp(c.fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return false;
    const bool fromEnd = c.fillOrigin == 1;
    // With a fill of 0.25, origin 1 keeps s from 0.75 up and any other origin keeps s below 0.25.
    // The vertical case does the same with t.
    if (c.fillMethod == FillMethod::Horizontal) return fromEnd ? s >= 1 - f : s < f;
    if (c.fillMethod == FillMethod::Vertical) return fromEnd ? t >= 1 - f : t < f;
    constexpr float kPi = 3.14159265f;
    // The origin indexes the four-entry tables below, so it is clamped to 0..3 first.
    const size_t origin = static_cast<size_t>(std::clamp(c.fillOrigin, 0, 3));
    float cx = 0.5f, cy = 0.5f, start = 0, sweep = 2 * kPi;
    if (c.fillMethod == FillMethod::Radial360) {
        // Angles run counter-clockwise from the direction of growing s. Origins 0 to 3 start at
        // the bottom, right, top and left, and the fill turns around the middle of the square.
        const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
        start = starts[origin];
    } else if (c.fillMethod == FillMethod::Radial180) {
        // The pivot is the middle of the bottom, left, top or right edge, and half a turn around
        // it covers the whole square.
        const float centres[4][2] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float starts[4] = {kPi, kPi / 2, 0, -kPi / 2};
        cx = centres[origin][0], cy = centres[origin][1], start = starts[origin], sweep = kPi;
    } else {
        // The pivot is a corner, so a quarter turn covers the square.
        const float centres[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float starts[4] = {kPi / 2, 0, -kPi / 2, kPi};
        cx = centres[origin][0], cy = centres[origin][1], start = starts[origin], sweep = kPi / 2;
    }
    // Clockwise means falling angles. A full-circle fill of 0.25 from the top runs from 90 down to
    // 0 degrees, the upper right quarter; (0.9, 0.9) lies at 45 degrees and is covered.
    float a0 = start, a1 = start - sweep * f;
    if (!c.fillClockwise) {
        // A half or quarter sweep that turns the other way must begin at its far end, otherwise it
        // would leave the square. A full circle begins at the same angle either way.
        a0 = c.fillMethod == FillMethod::Radial360 ? start : start - sweep;
        a1 = a0 + sweep * f;
    }
    // The pivot itself has no direction to compare, so it counts as filled.
    if (s == cx && t == cy) return true;
    // The angle is measured from the lower end of the fill. fmod keeps the sign, so a negative
    // result gets a full turn added: a point at 0 degrees against a lower end of 90 gives -90,
    // then 270.
    float d = std::fmod(std::atan2(t - cy, s - cx) - std::min(a0, a1), 2 * kPi);
    if (d < 0) d += 2 * kPi;
    // The small allowance keeps points exactly on the fill's edge from being lost to rounding.
    return d <= std::abs(a1 - a0) + 1e-4f;
}

// Whether a command paints the point: visible, inside its clip, its quad, its fill and its shape
// (a label: inside its text).
bool Shows(const Item& item, Vector2 p, SdlBackend* sdl) {
    // The cheap tests run first; the area test must also come before the division by det below.
    const DrawCommand& c = *item.c;
    if (!VisibleAlpha(c.color) || !HasArea(c)) return false;
    if (c.clipped && !c.clipRect.Contains(p)) return false;
    if (c.kind == DrawKind::Text) return TextArea(c, sdl).Contains(p);
    // Solves p = corner 0 + s * ax + t * ay, which also works for rotated or skewed quads. For
    // corners (0,0), (0,20), (10,20), (10,0) and p = (5,5), det is 200, s is 100/200 = 0.5 and t
    // is 50/200 = 0.25.
    const Vector2 ax = c.quad[3] - c.quad[0], ay = c.quad[1] - c.quad[0], d = p - c.quad[0];
    const float det = Cross(ax, ay);
    const float s = Cross(d, ay) / det, t = Cross(ax, d) / det;
    // The far edges are left out, so a point on the line between two quads placed side by side the
    // same way round belongs to one of them, not both.
    if (s < 0 || s >= 1 || t < 0 || t >= 1) return false;
    return InFill(c, s, t) && InShape(item.shape, s, t);
}

const char* KindName(DrawKind kind) {
    switch (kind) {
        case DrawKind::Sprite:
            return "sprite";
        case DrawKind::Image:
            return "image";
        case DrawKind::RawImage:
            return "raw image";
        case DrawKind::Text:
            return "label";
    }
    return "picture";
}

// Copies the names and the text, so the result stays usable after the recorder moves on to another
// frame. It keeps the instance id, not a pointer, because the component may be destroyed
// meanwhile.
Drawn ToDrawn(const Item& item, SdlBackend* sdl) {
    Drawn d;
    d.kind = item.c->kind;
    d.objectName = std::string(item.c->objectName);
    d.instanceId = item.c->instanceId;
    d.pass = item.pass->name;
    d.rect = AreaOf(item, sdl);
    d.color = item.c->color;
    if (item.c->kind == DrawKind::Text) d.text = std::string(Shown(*item.c));
    return d;
}

// Later commands paint over earlier ones, so the first hit from the back is what shows. Commands
// that leave the point empty are passed over, which lets a click reach through an image's unfilled
// part.
std::optional<Item> TopItemAt(const std::vector<Item>& items, Vector2 p, SdlBackend* sdl) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (Shows(*it, p, sdl)) return *it;
    return std::nullopt;
}

std::string Point(Vector2 p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buffer;
}

std::string Alpha(float a) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(a));
    return buffer;
}

std::string Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// Only the shown text is trimmed here; callers pass the wanted text already stripped of tags and
// trimmed. The comparison is case-sensitive.
bool TextMatches(std::string_view shown, const std::string& wanted, TextMatch match) {
    const std::string trimmed = Trim(shown);
    return match == TextMatch::Exact ? trimmed == wanted : trimmed.find(wanted) != std::string::npos;
}

// Tries the text as shown and then the full source text without its tags, so a label whose shown
// text differs from its source can be found by either.
bool LabelShows(const DrawCommand& c, const std::string& wanted, TextMatch match) {
    return c.kind == DrawKind::Text &&
           (TextMatches(Shown(c), wanted, match) || TextMatches(Debug::StripRichText(c.text), wanted, match));
}

// A label a player can read: visible, with some text, at least partly on the screen and inside
// its mask.
bool Readable(const Item& item, const Rect& screen, SdlBackend* sdl) {
    // Partial overlap is enough here, and pictures on top are not considered. Tapping is stricter:
    // Obstruction needs the label's centre to be on screen, unmasked and uncovered.
    const DrawCommand& c = *item.c;
    if (c.kind != DrawKind::Text || !VisibleAlpha(c.color)) return false;
    const Rect area = TextArea(c, sdl);
    if (!(area.width > 0 && area.height > 0) || !area.Overlaps(screen)) return false;
    return !c.clipped || area.Overlaps(c.clipRect);
}

// Commands carry the ids of components, not of game objects, so ownership of a command is tested
// against the ids of the components on the object and, if asked, on its descendants.
void AddIds(const GameObject* go, bool withChildren, Ids& ids) {
    for (int i = 0; i < go->componentCount(); ++i) ids.insert(go->GetComponentAt(i)->GetInstanceID());
    if (!withChildren) return;
    for (const Transform* child : go->transform()->children()) AddIds(child->gameObject(), true, ids);
}

// Whether something in the object's hierarchy would draw in the world if a camera saw it.
bool HasWorldPicture(const GameObject* go) {
    // An inactive object ends the search for its whole subtree.
    if (!go->activeInHierarchy()) return false;
    for (int i = 0; i < go->componentCount(); ++i) {
        const auto* renderer = dynamic_cast<const Renderer*>(go->GetComponentAt(i));
        if (renderer == nullptr || !renderer->isActiveAndEnabled()) continue;
        const auto* sprite = dynamic_cast<const SpriteRenderer*>(renderer);
        // A sprite renderer needs a sprite to count, while another kind of renderer counts as soon
        // as it is active and enabled.
        if (sprite == nullptr || sprite->sprite() != nullptr) return true;
    }
    for (const Transform* child : go->transform()->children())
        if (HasWorldPicture(child->gameObject())) return true;
    return false;
}

// What stands between a player and a command at a point, or empty when it shows there on top of
// everything that is not the target's own (`ids`).
std::string Obstruction(const std::vector<Item>& items, const Item& aim, const Ids& ids, Vector2 point,
                        const Rect& screen, SdlBackend* sdl) {
    // The order decides which reason is reported. Transparency, screen edge and mask are ruled out
    // before Shows is asked, so its failure can be put down to the command's own fill or shape.
    const DrawCommand& c = *aim.c;
    if (!VisibleAlpha(c.color)) return "is drawn fully transparent (alpha " + Alpha(c.color.a) + ")";
    if (!screen.Contains(point))
        return "is off screen: its centre " + Point(point) + " is outside the " +
               std::to_string(static_cast<int>(screen.width)) + "x" +
               std::to_string(static_cast<int>(screen.height)) + " screen";
    if (c.clipped && !c.clipRect.Contains(point))
        return "is hidden at its centre " + Point(point) + " by a mask";
    if (!Shows(aim, point, sdl))
        return "shows nothing at its centre " + Point(point) + " (its fill or shape leaves it empty)";
    // A top command from the target's own ids is no obstruction: a button's caption drawn over its
    // background does not cover the button.
    const std::optional<Item> top = TopItemAt(items, point, sdl);
    if (top && ids.count(top->c->instanceId) == 0)
        return "is covered at " + Point(point) + " by " + ToDrawn(*top, sdl).Describe();
    return {};
}

// The aim stays empty when the object is null or has no picture on the screen. It is set even when
// the sight is not visible, so callers can tell "not drawn" from "drawn but obstructed".
struct Seen {
    Sight sight;
    std::optional<Item> aim;  // the command a tap aims at
};

Seen LookAt(const GameObject* object) {
    Seen seen;
    Sight& s = seen.sight;
    if (object == nullptr) {
        s.why = "is null";
        return seen;
    }
    FrameRecorder& frame = Frame();
    SdlBackend* sdl = frame.sdl();
    const std::vector<Item> items = Items(frame);
    Ids own, all;
    AddIds(object, false, own);
    AddIds(object, true, all);
    // The object's own pictures are preferred. Its descendants are used only when it draws nothing
    // itself, as with an empty parent that groups sprites.
    std::vector<Item> picture;
    for (const Item& item : items)
        if (own.count(item.c->instanceId) != 0 && PaintsSomething(*item.c)) picture.push_back(item);
    const bool drawsItself = !picture.empty();
    if (!drawsItself)
        for (const Item& item : items)
            if (all.count(item.c->instanceId) != 0 && PaintsSomething(*item.c)) picture.push_back(item);
    if (picture.empty()) {
        bool intoTexture = false;
        // The texture passes were left out of items, so they are searched separately here, just to
        // explain the absence.
        for (const Item& item : Items(frame, false))
            intoTexture |= all.count(item.c->instanceId) != 0 && item.pass->target != nullptr;
        // The first matching reason wins, so the object's own inactive flag is named before a
        // parent's. The camera reason is given only outside a canvas and when some renderer would
        // have had something to draw.
        if (intoTexture)
            s.why = "is drawn into a render texture, not on the screen";
        else if (!object->activeSelf())
            s.why = "is not drawn: it is inactive";
        else if (!object->activeInHierarchy())
            s.why = "is not drawn: a parent of it is inactive";
        else if (object->GetComponentInParent<ui::Canvas>(true) == nullptr && HasWorldPicture(object))
            s.why = "is not drawn: outside every camera's view (off screen) or on a layer no camera draws";
        else
            s.why = "draws nothing (no enabled renderer or graphic with something to show)";
        return seen;
    }
    // Its own top-most picture, or the largest of its children's.
    Item aim = picture.back();
    Rect aimArea = AreaOf(aim, sdl);
    Rect covered = aimArea;
    // Two results come from one pass: the union of the pictures' areas, for the reported
    // rectangle, and the single picture to aim at.
    for (const Item& item : picture) {
        const Rect area = AreaOf(item, sdl);
        covered =
            Rect::MinMaxRect(std::min(covered.xMin(), area.xMin()), std::min(covered.yMin(), area.yMin()),
                             std::max(covered.xMax(), area.xMax()), std::max(covered.yMax(), area.yMax()));
        // The largest area wins among descendants: a 100x30 panel (3000) beats a 20x20 icon (400)
        // drawn over it. The comparison is strict, so a top-most picture that ties for largest
        // stays the aim.
        if (!drawsItself && area.width * area.height > aimArea.width * aimArea.height) {
            aim = item;
            aimArea = area;
        }
    }
    s.rect = covered;
    // The point is the centre of the aimed picture, not of the union, whose centre could fall into
    // a gap between two separate pictures.
    s.point = aimArea.center();
    seen.aim = aim;
    const Rect screen(0, 0, static_cast<float>(frame.screenWidth()),
                      static_cast<float>(frame.screenHeight()));
    // Passes the ids of the whole hierarchy even when the object draws itself, so its own children
    // on top of it do not count as cover.
    s.why = Obstruction(items, aim, all, s.point, screen, sdl);
    s.visible = s.why.empty();
    return seen;
}

// Interface taps: the event system's raycast must land on the element (or inside it; with
// `orParents`, also on what it sits on).
std::string InterfaceMiss(const GameObject* element, Vector2 point, bool orParents) {
    // This must come before the raycast, since current() is used below without a null check.
    EnsureEventSystem();
    const GameObject* hit = ui::EventSystem::current()->RaycastAt(point).gameObject;
    if (hit == nullptr) return "takes no tap: the event system hits nothing at " + Point(point);
    if (hit->transform()->IsChildOf(element->transform())) return {};
    // A caption often takes no taps while the button it sits on does. With orParents, a hit on
    // that button is accepted for the caption.
    if (orParents && element->transform()->IsChildOf(hit->transform())) return {};
    return "is not what a tap reaches: the event system hits " + PlayerView::PathOf(hit) + " at " +
           Point(point);
}

// Records a non-fatal failure at the caller's file and line, so the test runs on. The constant
// false lets a tap method report and return in one statement.
bool Fail(const CallSite& at, const std::string& message) {
    ADD_FAILURE_AT(at.file, at.line) << message;
    return false;
}

}  // namespace

// Looks the component up again at each call, so it answers null once the component no longer
// exists.
Component* Drawn::component() const { return PlayerView::ComponentOf(instanceId); }

GameObject* Drawn::gameObject() const {
    Component* c = component();
    return c != nullptr ? c->gameObject() : nullptr;
}

// When the object is gone, the name recorded with the frame stands in for the path, so failure
// messages can still name it.
std::string Drawn::Describe() const {
    const GameObject* go = gameObject();
    std::string out = KindName(kind);
    if (kind == DrawKind::Text) out += " \"" + text + "\"";
    out += " " + (go != nullptr ? PlayerView::PathOf(go) : objectName + " (gone)");
    return out;
}

// Installing the recorder here means frames the test draws from now on are recorded; Frame() puts
// it back if it is later removed.
PlayerView::PlayerView() { FrameRecorder::Install(); }

// Empty when no screen command paints the point. The picture returned need not be something that
// accepts taps.
std::optional<Drawn> PlayerView::TopAt(Vector2 screen) const {
    FrameRecorder& frame = Frame();
    const std::optional<Item> top = TopItemAt(Items(frame), screen, frame.sdl());
    if (!top) return std::nullopt;
    return ToDrawn(*top, frame.sdl());
}

std::vector<Drawn> PlayerView::FindText(std::string_view text, TextMatch match) const {
    FrameRecorder& frame = Frame();
    const std::vector<Item> items = Items(frame);
    const Rect screen(0, 0, static_cast<float>(frame.screenWidth()),
                      static_cast<float>(frame.screenHeight()));
    // The wanted text is stripped of tags like a label's, so a test can pass a rich text string
    // unchanged. If nothing is left of it, any match other than Exact accepts every readable
    // label.
    const std::string wanted = Trim(Debug::StripRichText(text));
    std::vector<Drawn> out;
    // Walks from the back, so the top-most label comes first in the result.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (LabelShows(*it->c, wanted, match) && Readable(*it, screen, frame.sdl()))
            out.push_back(ToDrawn(*it, frame.sdl()));
    return out;
}

std::vector<Drawn> PlayerView::Labels() const {
    FrameRecorder& frame = Frame();
    const std::vector<Item> items = Items(frame);
    const Rect screen(0, 0, static_cast<float>(frame.screenWidth()),
                      static_cast<float>(frame.screenHeight()));
    std::vector<Drawn> out;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (Readable(*it, screen, frame.sdl())) out.push_back(ToDrawn(*it, frame.sdl()));
    return out;
}

Sight PlayerView::Look(const GameObject* object) const { return LookAt(object).sight; }

std::optional<Rect> PlayerView::PictureRect(const GameObject* object) const {
    // Answers for covered, masked and off-screen pictures too, since it asks for an aim rather
    // than visibility. The rectangle may reach past the screen's edges.
    const Seen seen = LookAt(object);
    if (!seen.aim) return std::nullopt;
    return seen.sight.rect;
}

bool PlayerView::TapText(std::string_view text, TextMatch match, int32_t fingerId, CallSite at) {
    const std::string wanted = Trim(Debug::StripRichText(text));
    const std::string what = std::string("TapText(\"") + std::string(text) + "\")";
    // An empty text would be contained in every label and tap whichever came first, so it is
    // refused.
    if (wanted.empty()) return Fail(at, what + ": no text to look for");
    FrameRecorder& frame = Frame();
    SdlBackend* sdl = frame.sdl();
    const std::vector<Item> items = Items(frame);
    const Rect screen(0, 0, static_cast<float>(frame.screenWidth()),
                      static_cast<float>(frame.screenHeight()));
    std::string misses;
    bool any = false;
    // Candidates are tried from the top-most down and the first that can be tapped wins. Each
    // rejected one adds its reason to the failure message, so a hidden duplicate does not stop a
    // usable label below it.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!LabelShows(*it->c, wanted, match)) continue;
        // Separates the two failures: labels matched but none could be tapped, or no label matched
        // at all.
        any = true;
        const Drawn label = ToDrawn(*it, sdl);
        GameObject* go = label.gameObject();
        std::string why;
        if (go == nullptr) {
            why = "is gone since the frame was drawn";
        } else {
            Ids ids;
            AddIds(go, true, ids);
            // The picture test comes first and the raycast only if it passes, so the message names
            // the visible cause when there is one. Both use the centre of the text, which is also
            // where the tap goes.
            why = Obstruction(items, *it, ids, label.rect.center(), screen, sdl);
            if (why.empty()) why = InterfaceMiss(go, label.rect.center(), true);
        }
        if (why.empty()) {
            TapScreen(label.rect.center(), fingerId);
            return true;
        }
        misses += "\n  " + label.Describe() + " " + why;
    }
    if (any) return Fail(at, what + ": no label showing it can be tapped:" + misses);
    std::string shown;
    int listed = 0;
    for (const Drawn& label : Labels()) {
        // Twelve labels are listed; a thirteenth only adds the dots, so exactly twelve are shown
        // without them.
        if (listed++ == 12) {
            shown += "\n  ...";
            break;
        }
        shown += "\n  \"" + label.text + "\"";
    }
    return Fail(at, what + ": no label of the last frame shows it" +
                        (shown.empty() ? std::string(" (no label is drawn)") : "; labels drawn:" + shown));
}

bool PlayerView::TapDrawn(GameObject* element, int32_t fingerId, CallSite at) {
    const std::string what = "TapDrawn(" + (element != nullptr ? PathOf(element) : std::string("null")) + ")";
    if (element == nullptr) return Fail(at, what + ": no element");
    if (element->GetComponentInParent<ui::Canvas>(true) == nullptr)
        return Fail(at, what + ": is not on a canvas (tap world objects with TapWorldObject)");
    const Seen seen = LookAt(element);
    std::string why = seen.sight.why;
    // Stricter than TapText: a hit on a parent of the element is refused, because the tap would
    // then reach the parent instead.
    if (why.empty()) why = InterfaceMiss(element, seen.sight.point, false);
    if (!why.empty()) return Fail(at, what + " " + why);
    TapScreen(seen.sight.point, fingerId);
    return true;
}

bool PlayerView::TapWorldObject(GameObject* object, int32_t fingerId, CallSite at) {
    const std::string what =
        "TapWorldObject(" + (object != nullptr ? PathOf(object) : std::string("null")) + ")";
    if (object == nullptr) return Fail(at, what + ": no object");
    const Seen seen = LookAt(object);
    std::string why = seen.sight.why;
    // Unlike the interface taps, this does not create an event system; without one, no interface
    // can take the tap. With one, any hit at the point is a refusal, whatever object it is.
    if (why.empty() && ui::EventSystem::current() != nullptr) {
        if (const GameObject* hit = ui::EventSystem::current()->RaycastAt(seen.sight.point).gameObject)
            why = "is under the interface: " + PathOf(hit) + " takes the tap at " + Point(seen.sight.point);
    }
    if (!why.empty()) return Fail(at, what + " " + why);
    TapScreen(seen.sight.point, fingerId);
    return true;
}

bool PlayerView::TapWorldObjectAt(GameObject* object, Vector2 point, int32_t fingerId, CallSite at) {
    const std::string what = "TapWorldObjectAt(" +
                             (object != nullptr ? PathOf(object) : std::string("null")) + ", " +
                             Point(point) + ")";
    if (object == nullptr) return Fail(at, what + ": no object");
    const Seen seen = LookAt(object);
    // Only a picture on the screen is required, not a clear centre, so an object whose centre is
    // covered can still be tapped at a point where it shows.
    if (!seen.aim) return Fail(at, what + " " + seen.sight.why);
    FrameRecorder& frame = Frame();
    SdlBackend* sdl = frame.sdl();
    const Rect screen(0, 0, static_cast<float>(frame.screenWidth()),
                      static_cast<float>(frame.screenHeight()));
    Ids ids;
    AddIds(object, true, ids);
    std::string why;
    // The caller's point gets its own checks, each reached only if the earlier ones passed. The
    // variable top stays in scope through the later branches, where it is known to hold an item.
    if (!screen.Contains(point)) {
        why = "is off screen: " + Point(point) + " is outside the " +
              std::to_string(static_cast<int>(screen.width)) + "x" +
              std::to_string(static_cast<int>(screen.height)) + " screen";
    } else if (const std::optional<Item> top = TopItemAt(Items(frame), point, sdl); !top) {
        why = "shows nothing at " + Point(point);
    } else if (ids.count(top->c->instanceId) == 0) {
        // Descendants' ids are accepted too, so a point on a child's picture counts as the object.
        why = "is not what shows at " + Point(point) + ": " + ToDrawn(*top, sdl).Describe() + " is on top";
    } else if (ui::EventSystem::current() != nullptr) {
        if (const GameObject* hit = ui::EventSystem::current()->RaycastAt(point).gameObject)
            why = "is under the interface: " + PathOf(hit) + " takes the tap at " + Point(point);
    }
    if (!why.empty()) return Fail(at, what + " " + why);
    TapScreen(point, fingerId);
    return true;
}

bool PlayerView::SavePng(const std::string& path) const {
    FrameRecorder& frame = Frame();
    SdlBackend* sdl = frame.sdl();
    // There are no pixels to save without the SDL backend or before it has drawn a frame; the
    // recorder's own frame count does not tell that.
    if (sdl == nullptr || sdl->framesDrawn() == 0) return false;
    const std::string png = sdl->ScreenshotPng();
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Flushing before the result is taken brings out write errors that buffering would hide. A
    // file that could not be opened also gives false, since the stream has already failed.
    return out.write(png.data(), static_cast<std::streamsize>(png.size())) && out.flush();
}

Component* PlayerView::ComponentOf(int instanceId) {
    // An id of 0 is treated as no component and skips the search.
    if (instanceId == 0) return nullptr;
    // Scans the components of the listed objects one by one, so the cost of a lookup grows with
    // the scene.
    for (GameObject* go : GameObject::AllObjects(true))
        for (int i = 0; i < go->componentCount(); ++i)
            if (go->GetComponentAt(i)->GetInstanceID() == instanceId) return go->GetComponentAt(i);
    return nullptr;
}

std::string PlayerView::PathOf(const GameObject* object) {
    if (object == nullptr) return "null";
    std::string path = object->name();
    // Climbs to the root and puts each parent's name in front: a Play object under Menu under
    // Canvas gives "Canvas/Menu/Play". Siblings with equal names get equal paths.
    for (const Transform* t = object->transform()->parent(); t != nullptr; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// Goes through Frame(), so asking for the size can itself draw a frame when none has been
// recorded.
int PlayerView::screenWidth() const { return Frame().screenWidth(); }
int PlayerView::screenHeight() const { return Frame().screenHeight(); }

}  // namespace engine::testing

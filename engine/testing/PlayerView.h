#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/render/RenderBackend.h"

// A test's eyes and finger, limited to what a player has: the last drawn frame. A person finds
// a button by what is drawn and taps where it shows; so do these helpers. They read the frame
// the render backend was given (FrameRecorder.h, put around the backend in use, headless or SDL)
// and tap through Input as a finger would (InputHelpers.h), never by calling handlers.
//
//   PlayerView view;                    // after the test has set the backend it wants
//   Step();
//   ASSERT_TRUE(view.TapText("Accept"));
//   view.TapWorldObject(plot);
//   view.SavePng("step-03.png");        // off-screen SDL only
//
// A tap fails the test (a gtest failure at the caller's line, saying what the player sees there
// instead) and is not played unless its target is drawn, on the screen, not see-through, and on
// top at the point tapped, and the tap lands on it:
//   - an interface element (TapDrawn, TapText): the event system's raycast at the point hits the
//     element or something inside it (for a label, also the button or panel it sits on);
//   - a world object (TapWorldObject): no interface element takes the point, and what is drawn
//     on top there is the object's own picture or one of its children's.
// Each tap answers whether it was played, so `ASSERT_TRUE` stops a test at the first miss.
//
// What counts as drawn at a point follows what the SDL backend paints: a command's quad with an
// alpha of at least half a step of 255, inside its clip rect when a mask clips it, inside its fill
// for filled images; a placeholder sprite only inside its shape (a diamond tile or plot, a round
// icon, ...); a label only over its text, not its whole box. Pictures with pixels count over their
// whole quad. Passes into render textures are not on the screen. Points and rectangles are screen
// pixels, origin bottom-left.
//
// Answers come from the last frame drawn. When the recorder is not in place (a reset of the
// statics, another backend set since), a query puts it back and draws a frame at once.
namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::testing {

// The caller's file and line, for failures reported where the test called the helper.
struct CallSite {
    const char* file;
    int line;
    CallSite(const char* f = __builtin_FILE(), int l = __builtin_LINE()) : file(f), line(l) {}
};

// One thing drawn in the last frame.
struct Drawn {
    DrawKind kind = DrawKind::Sprite;
    std::string objectName;
    int instanceId = 0;  // of the component that drew it
    std::string pass;    // the camera's or canvas's object name
    // Where it shows: the quad's bounding box; a label's estimated text, not its box.
    Rect rect;
    Color color;       // as drawn, canvas groups' alpha folded in
    std::string text;  // labels: as shown, rich-text tags removed

    // The component that drew it and its object, looked up now: null once destroyed.
    Component* component() const;
    GameObject* gameObject() const;
    // "Image Canvas/Dialog/OkButton", for messages.
    std::string Describe() const;
};

enum class TextMatch : uint8_t {
    Exact,     // the whole label, tags removed and ends trimmed
    Contains,  // any part of it
};

// Whether an object's picture can be seen.
struct Sight {
    bool visible = false;  // drawn, on screen and on top at `point`
    std::string why;       // otherwise, what a player finds instead ("is covered by ...")
    Rect rect;             // the picture's drawn rectangle (empty when nothing is drawn)
    Vector2 point;         // where a player would tap it: the centre of its top-most command
};

class PlayerView {
public:
    // Puts the frame recorder around the backend in use (set an SDL backend before, if wanted).
    PlayerView();

    // ---- what is drawn ----
    // The top-most thing drawn at a screen point.
    std::optional<Drawn> TopAt(Vector2 screen) const;
    // The labels showing `text` (matched as written and with tags removed), visible and at least
    // partly on the screen, top-most first; `rect` is the text's area.
    std::vector<Drawn> FindText(std::string_view text, TextMatch match = TextMatch::Exact) const;
    // Every label drawn visibly on the screen, top-most first.
    std::vector<Drawn> Labels() const;
    // An object's picture: the commands of its own renderer or graphic; for an object that draws
    // nothing itself, its children's (the tap point is then the centre of the largest of them).
    Sight Look(const GameObject* object) const;
    bool IsVisible(const GameObject* object) const { return Look(object).visible; }
    // The rectangle the object's picture covers on screen; empty when it is not drawn there.
    std::optional<Rect> PictureRect(const GameObject* object) const;

    // ---- taps (see above) ----
    bool TapText(std::string_view text, TextMatch match = TextMatch::Exact, int32_t fingerId = 0,
                 CallSite at = {});
    bool TapDrawn(GameObject* element, int32_t fingerId = 0, CallSite at = {});
    bool TapWorldObject(GameObject* object, int32_t fingerId = 0, CallSite at = {});
    // The same at a chosen screen point, where the object's picture must show on top: for an object
    // that draws a wide area in many pieces (a tile map's ground), the part a player means.
    bool TapWorldObjectAt(GameObject* object, Vector2 point, int32_t fingerId = 0, CallSite at = {});

    // ---- pictures ----
    // Writes the last frame as a PNG when an SDL backend draws it; false (and nothing written)
    // headless or when the file cannot be written.
    bool SavePng(const std::string& path) const;

    // The live component of an instance id (a command's `instanceId`), or null. Walks every
    // object: for messages and checks, not for loops over a frame.
    static Component* ComponentOf(int instanceId);
    // "Canvas/Dialog/OkButton".
    static std::string PathOf(const GameObject* object);

    int screenWidth() const;
    int screenHeight() const;
};

}  // namespace engine::testing

/*
 * Declares static drawing calls for scripts, plus a small store for boolean preferences. The two
 * drawing classes hold no data, so a call carries everything it needs in its arguments. They share
 * shape names and the order of the leading parameters; the debug class then adds a duration and a
 * depth-test flag. Most shapes come with and without a colour, and the compiler picks the form
 * from the argument types.
 */
#pragma once

#include <string_view>

#include "engine/base/Bounds.h"
#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Vector3.h"

namespace engine {
// A forward declaration is enough because Transform is taken by const reference here. Code that
// calls its methods still needs the full header.
class Transform;
}

// Wireframe shapes in world space for developers' scripts, broken into straight segments. The
// AdvancedDebug forms go to the timed debug lines; the AdvancedGizmos forms to the gizmo pass,
// leaving the drawer's colour as they found it. The game's own code calls neither.
namespace QTR_Framework {

using engine::Bounds;
using engine::Color;
using engine::Matrix4x4;
using engine::Transform;
using engine::Vector3;

// Defaults fill from the right, so setting depthTest means writing out the arguments before it as
// well. Keep that order when adding a parameter, or existing calls may still compile with their
// numbers meaning something else.
class AdvancedDebug {
public:
    // Point(p, c, 0.5f, 3.0f) gives scale 0.5 and duration 3. A bool converts silently to float,
    // so Point(p, c, false) sets the scale to 0 and leaves depthTest true.
    static void Point(Vector3 position, Color color, float scale = 1.0f, float duration = 0.0f,
                      bool depthTest = true);
    static void Point(Vector3 position, float scale = 1.0f, float duration = 0.0f, bool depthTest = true);

    // The parameter type is written engine::Bounds because, inside this class, plain Bounds names
    // the method. There is no size argument, so the first float is the duration.
    static void Bounds(const engine::Bounds& bounds, Color color, float duration = 0.0f,
                       bool depthTest = true);
    static void Bounds(const engine::Bounds& bounds, float duration = 0.0f, bool depthTest = true);

    // The centre comes before the duration, so a caller who wants a timed cube must pass a centre
    // too, Vector3::zero being the default.
    static void LocalCube(const Transform& transform, Vector3 size, Color color,
                          Vector3 center = Vector3::zero, float duration = 0.0f, bool depthTest = true);
    static void LocalCube(const Transform& transform, Vector3 size, Vector3 center = Vector3::zero,
                          float duration = 0.0f, bool depthTest = true);
    // Takes the space as a matrix, for callers that have no Transform to hand over.
    static void LocalCube(const Matrix4x4& space, Vector3 size, Color color, Vector3 center = Vector3::zero,
                          float duration = 0.0f, bool depthTest = true);
    static void LocalCube(const Matrix4x4& space, Vector3 size, Vector3 center = Vector3::zero,
                          float duration = 0.0f, bool depthTest = true);

    // The type of the second argument selects the overload: a Vector3 is the up axis, a Color
    // leaves the axis out, and a float is the radius.
    static void Circle(Vector3 position, Vector3 up, Color color, float radius = 1.0f, float duration = 0.0f,
                       bool depthTest = true);
    static void Circle(Vector3 position, Color color, float radius = 1.0f, float duration = 0.0f,
                       bool depthTest = true);
    static void Circle(Vector3 position, Vector3 up, float radius = 1.0f, float duration = 0.0f,
                       bool depthTest = true);
    static void Circle(Vector3 position, float radius = 1.0f, float duration = 0.0f, bool depthTest = true);

    static void WireSphere(Vector3 position, Color color, float radius = 1.0f, float duration = 0.0f,
                           bool depthTest = true);
    static void WireSphere(Vector3 position, float radius = 1.0f, float duration = 0.0f,
                           bool depthTest = true);

    static void Cylinder(Vector3 start, Vector3 end, Color color, float radius = 1.0f, float duration = 0.0f,
                         bool depthTest = true);
    static void Cylinder(Vector3 start, Vector3 end, float radius = 1.0f, float duration = 0.0f,
                         bool depthTest = true);

    // Takes an angle where the cylinder takes a radius, so the same call shape differs in meaning:
    // Cone(p, 30.0f) sets the angle to 30, while Circle(p, 30.0f) sets the radius.
    static void Cone(Vector3 position, Vector3 direction, Color color, float angle = 45.0f,
                     float duration = 0.0f, bool depthTest = true);
    static void Cone(Vector3 position, Vector3 direction, float angle = 45.0f, float duration = 0.0f,
                     bool depthTest = true);
    static void Cone(Vector3 position, Color color, float angle = 45.0f, float duration = 0.0f,
                     bool depthTest = true);
    static void Cone(Vector3 position, float angle = 45.0f, float duration = 0.0f, bool depthTest = true);

    // With no size parameter, the number after the colour is the duration: Arrow(p, d, c, 2.0f)
    // sets duration 2, whereas Capsule(a, b, c, 2.0f) sets radius 2.
    static void Arrow(Vector3 position, Vector3 direction, Color color, float duration = 0.0f,
                      bool depthTest = true);
    static void Arrow(Vector3 position, Vector3 direction, float duration = 0.0f, bool depthTest = true);

    static void Capsule(Vector3 start, Vector3 end, Color color, float radius = 1.0f, float duration = 0.0f,
                        bool depthTest = true);
    static void Capsule(Vector3 start, Vector3 end, float radius = 1.0f, float duration = 0.0f,
                        bool depthTest = true);

    // The colour is required here, as this shape has no colourless overload.
    static void DebugCapsule2D(Vector3 start, Vector3 end, Color color, float radius = 1.0f,
                               float duration = 0.0f, bool depthTest = true);
};

// Calls can be moved here from AdvancedDebug by changing the class name once duration and
// depthTest are dropped; leaving them in does not compile. WireSphere and DebugCapsule2D have no
// counterpart in this class.
class AdvancedGizmos {
public:
    static void Point(Vector3 position, Color color, float size = 1.0f);
    static void Point(Vector3 position, float size = 1.0f);

    static void Bounds(const engine::Bounds& bounds, Color color);
    static void Bounds(const engine::Bounds& bounds);

    static void LocalCube(const Transform& transform, Vector3 size, Color color,
                          Vector3 center = Vector3::zero);
    static void LocalCube(const Transform& transform, Vector3 size, Vector3 center = Vector3::zero);
    static void LocalCube(const Matrix4x4& space, Vector3 size, Color color, Vector3 center = Vector3::zero);
    static void LocalCube(const Matrix4x4& space, Vector3 size, Vector3 center = Vector3::zero);

    static void Circle(Vector3 position, Vector3 up, Color color, float radius = 1.0f);
    static void Circle(Vector3 position, Color color, float radius = 1.0f);
    static void Circle(Vector3 position, Vector3 up, float radius = 1.0f);
    static void Circle(Vector3 position, float radius = 1.0f);

    static void Cylinder(Vector3 start, Vector3 end, Color color, float radius = 1.0f);
    static void Cylinder(Vector3 start, Vector3 end, float radius = 1.0f);

    static void Cone(Vector3 position, Vector3 direction, Color color, float angle = 45.0f);
    static void Cone(Vector3 position, Vector3 direction, float angle = 45.0f);
    static void Cone(Vector3 position, Color color, float angle = 45.0f);
    static void Cone(Vector3 position, float angle = 45.0f);

    static void Arrow(Vector3 position, Vector3 direction, Color color);
    static void Arrow(Vector3 position, Vector3 direction);

    static void Capsule(Vector3 start, Vector3 end, Color color, float radius = 1.0f);
    static void Capsule(Vector3 start, Vector3 end, float radius = 1.0f);

    // Placeholders kept for scripts that call them: they draw nothing.
    static void TextPoint(Vector3 position, std::string_view text);
    // Text and colour must be given; just the spacing and arrow size have defaults.
    static void BracketIndicator(Vector3 startPosition, Vector3 endPosition, std::string_view text,
                                 Color color, float spacing = 1.0f, float arrowSize = 2.0f);
};

// Booleans in the device preferences as the integers 1 and 0.
class AdvancedPlayerPrefs {
public:
    // The parameter is a bool, so a number passed by a script is reduced first: 5 becomes true.
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue);
    static bool GetBool(std::string_view key);
};

}  // namespace QTR_Framework

/*
 * Draws wire shapes from straight segments, either as timed debug lines or in the gizmo pass, and
 * stores booleans as integer preferences. Each shape's geometry is written once as a template over
 * a sink, which needs Line and Ray; DebugSink carries colour, duration and depth test, while
 * GizmoSink relies on the colour set beforehand. The public AdvancedDebug and AdvancedGizmos
 * methods pick the sink and forward to the shape, with shorter overloads filling in white or the
 * up direction. Shapes that contain rings take a circle function, so each pass can apply its own
 * colour rule to them.
 */
#include "qa/debug/AdvancedDebug.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DebugDraw.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/PlayerPrefs.h"

namespace QTR_Framework {

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr int kCircleSteps = 90;  // 4 degrees each
constexpr int kSphereSteps = 36;  // 10 degrees each
constexpr int kCapSteps = 25;     // per quarter arc

// All four channels must be exactly zero. Opaque black has alpha 1 and so is kept as a colour.
bool IsClear(Color c) { return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 0.0f; }
// Treats a clear colour as "none given", since it would draw nothing visible.
Color OrWhite(Color c) { return IsClear(c) ? Color::white : c; }

// A vector perpendicular to a and as long as it: halfway from a to its opposite.
Vector3 Perp(Vector3 a) { return Vector3::Slerp(a, -a, 0.5f); }

// Three mutually perpendicular vectors, each radius long, the first along axis.
struct Frame {
    // u runs along the axis; f and r span the plane across it, so rings are built from f and r.
    Vector3 u, f, r;
};
// Only the direction of axis counts: an axis 3 long with radius 0.5 gives three vectors 0.5 long.
Frame FrameOf(Vector3 axis, float radius) {
    Frame fr;
    fr.u = axis.normalized() * radius;
    fr.f = Perp(fr.u);
    // The cross product of two vectors of length radius is radius squared long, 4 for a radius of
    // 2, so it is normalized before being scaled back.
    fr.r = Vector3::Cross(fr.u, fr.f).normalized() * radius;
    return fr;
}

// Where segments go: the timed debug lines with one colour, duration and depth test...
struct DebugSink {
    Color color;
    float duration;
    bool depthTest;
    void Line(Vector3 a, Vector3 b) const { engine::DebugDraw::DrawLine(a, b, color, duration, depthTest); }
    // v is an offset from a, not an end point.
    void Ray(Vector3 a, Vector3 v) const { Line(a, a + v); }
    // A circle drawn inside another shape, with the circle's own colour rule.
    DebugSink ForCircle() const { return {OrWhite(color), duration, depthTest}; }
};

// ...or the gizmo pass, whose colour the caller has set.
struct GizmoSink {
    void Line(Vector3 a, Vector3 b) const { engine::Gizmos::DrawLine(a, b); }
    void Ray(Vector3 a, Vector3 v) const { engine::Gizmos::DrawRay(a, v); }
};

// Sets the drawer's colour for one shape and puts the remembered one back.
class GizmoColor {
public:
    // The old colour is read in the initializer, before the body sets the new one. Scopes can
    // nest, each putting back what it found.
    explicit GizmoColor(Color c) : saved_(engine::Gizmos::color()) { engine::Gizmos::SetColor(c); }
    ~GizmoColor() { engine::Gizmos::SetColor(saved_); }
    // A copy would put the colour back a second time when it is destroyed, so copying is ruled
    // out.
    GizmoColor(const GizmoColor&) = delete;
    GizmoColor& operator=(const GizmoColor&) = delete;

private:
    Color saved_;
};

template <class Sink>
void PointShape(const Sink& s, Vector3 position, float scale) {
    // scale is the full length of each arm, centred on the position: at the origin with scale 2,
    // the up arm runs from (0, 1, 0) to (0, -1, 0).
    for (Vector3 axis : {Vector3::up, Vector3::right, Vector3::forward})
        s.Ray(position + axis * scale / 2.0f, -axis * scale);
}

template <class Sink>
void BoundsShape(const Sink& s, const engine::Bounds& b) {
    const Vector3 c = b.center, e = b.extents;
    // Takes a sign for each axis. With centre 0 and extents (1, 2, 3), corner(-1, 1, -1) is (-1,
    // 2, -3).
    auto corner = [&](float sx, float sy, float sz) {
        return Vector3{c.x + sx * e.x, c.y + sy * e.y, c.z + sz * e.z};
    };
    constexpr float loop[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // x and z signs round a face
    for (int i = 0; i < 4; ++i) {
        // The remainder joins corner 3 back to corner 0 and closes the face. Four top edges, four
        // uprights and four bottom edges make the twelve of a box.
        const int j = (i + 1) % 4;
        s.Line(corner(loop[i][0], 1, loop[i][1]), corner(loop[j][0], 1, loop[j][1]));
    }
    for (const auto& xz : loop) s.Line(corner(xz[0], 1, xz[1]), corner(xz[0], -1, xz[1]));
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        s.Line(corner(loop[i][0], -1, loop[i][1]), corner(loop[j][0], -1, loop[j][1]));
    }
}

template <class Sink, class ToWorld>
void CubeShape(const Sink& s, Vector3 size, Vector3 center, ToWorld toWorld) {
    // The signs go round the face in order, so neighbours in the array share an edge; another
    // order would draw diagonals.
    constexpr float loop[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Vector3 lower[4], upper[4];
    for (int i = 0; i < 4; ++i) {
        // The division applies to the offset alone, not to the centre, because size is the full
        // edge length: size (2, 4, 6) about 0 gives a first corner of (-1, -2, -3). The corner is
        // placed in local space and then converted, so rotation and scale act on the centre offset
        // as well.
        lower[i] = toWorld(center + Vector3{loop[i][0] * size.x, -size.y, loop[i][1] * size.z} / 2.0f);
        upper[i] = toWorld(center + Vector3{loop[i][0] * size.x, size.y, loop[i][1] * size.z} / 2.0f);
    }
    for (int i = 0; i < 4; ++i) s.Line(lower[i], lower[(i + 1) % 4]);
    for (int i = 0; i < 4; ++i) s.Line(upper[i], upper[(i + 1) % 4]);
    for (int i = 0; i < 4; ++i) s.Line(lower[i], upper[i]);
}

template <class Sink>
void CircleShape(const Sink& s, Vector3 position, Vector3 up, float radius) {
    // The length of up is dropped here; it only tilts the plane of the circle.
    const Frame fr = FrameOf(up, radius);
    // Step 0 lies at r, step 45 is 180 degrees and lies at -r, and step 90 comes back to the
    // start, closing the ring.
    auto at = [&](int step) {
        const float theta = static_cast<float>(step * 4) * kDegToRad;
        return position + fr.r * std::cos(theta) + fr.f * std::sin(theta);
    };
    Vector3 last = at(0);
    for (int i = 1; i <= kCircleSteps; ++i) {
        const Vector3 next = at(i);
        s.Line(last, next);
        last = next;
    }
}

template <class Sink, class CircleFn>
void CylinderShape(const Sink& s, Vector3 start, Vector3 end, float radius, CircleFn circle) {
    // start and end are the centres of the two end faces, and the radius is measured across the
    // line between them.
    const Frame fr = FrameOf(end - start, radius);
    circle(start, fr.u, radius);
    circle(end, -fr.u, radius);
    // A third ring marks the middle of the length.
    circle((start + end) / 2.0f, fr.u, radius);
    s.Line(start + fr.r, end + fr.r);
    s.Line(start - fr.r, end - fr.r);
    s.Line(start + fr.f, end + fr.f);
    s.Line(start - fr.f, end - fr.f);
    // The last four lines are two crossed diameters on each end face.
    s.Line(start - fr.r, start + fr.r);
    s.Line(start - fr.f, start + fr.f);
    s.Line(end - fr.r, end + fr.r);
    s.Line(end - fr.f, end + fr.f);
}

// angle is measured from the axis to the side, so the full opening is twice as wide. The length of
// direction is the height of the cone.
template <class Sink, class CircleFn>
void ConeShape(const Sink& s, Vector3 position, Vector3 direction, float angle, CircleFn circle) {
    const Vector3 d = direction;
    const float length = d.magnitude();
    const Vector3 p = Perp(d);
    // Brought to the length of d, like p, so that turning d towards either one keeps the length
    // the same.
    const Vector3 side = Vector3::Cross(d, p).normalized() * length;
    const Vector3 n = d.normalized();
    // p stands at 90 degrees to d, so a fraction of angle / 90 turns the edge by angle degrees: 45
    // gives 0.5, half of the way.
    const float t = angle / 90.0f;
    const Vector3 edge = Vector3::Slerp(d, p, t).normalized();
    // Along the edge to the base plane through position + d, facing back to the apex.
    const float along = Vector3::Dot(edge, n);
    // Dividing by the cosine makes the edge reach the base plane: height 2 at 60 degrees gives 2 /
    // 0.5 = 4. Near 90 degrees the edge runs alongside that plane and never meets it, so the
    // distance becomes 0 instead of a huge number.
    const float dist = std::fabs(along) > 1e-6f ? length / along : 0.0f;
    for (Vector3 towards : {p, -p, side, -side})
        s.Ray(position, Vector3::Slerp(d, towards, t).normalized() * dist);
    // The radius is the gap between the axis and the end of the edge at the base: height 2 at 45
    // degrees gives 2. The ring below sits at half the height with half the radius.
    circle(position + d, n, (d - edge * dist).magnitude());
    circle(position + d / 2.0f, n, (d / 2.0f - edge * dist / 2.0f).magnitude());
}

// Draws the rounded ends as quarter arcs from the side lines to each tip. withF adds the arcs in
// the second plane; without it the outline stays flat.
template <class Sink>
void CapSegments(const Sink& s, Vector3 a, Vector3 b, const Frame& fr, bool withF) {
    auto arcs = [&](Vector3 origin, Vector3 towards) {
        // The r pair must come first, because a count of 2 stops the loop after it.
        const Vector3 qs[4] = {fr.r, -fr.r, fr.f, -fr.f};
        for (int k = 0; k < (withF ? 4 : 2); ++k)
            for (int i = 1; i <= kCapSteps; ++i) {
                // The cast comes before the division; in whole numbers the result would be 0 until
                // the last step. t1 at step 25 is exactly 1, the tip, and t0 at step 1 is 0, the
                // side line.
                const float t1 = static_cast<float>(i) / kCapSteps;
                const float t0 = static_cast<float>(i - 1) / kCapSteps;
                s.Line(origin + Vector3::Slerp(qs[k], towards, t1),
                       origin + Vector3::Slerp(qs[k], towards, t0));
            }
    };
    // u points from start to end, so the cap at a bulges along -u and the one at b along u.
    arcs(a, -fr.u);
    arcs(b, fr.u);
}

// a and b are the centres of the round caps, not the tips of the capsule.
struct CapsuleEnds {
    Frame fr;
    Vector3 a, b;
};
// start and end are the tips, so each cap centre lies one radius inside them. From (0, 0, 0) to
// (0, 4, 0) with radius 1, h is 2 - 1 = 1 and the centres are (0, 1, 0) and (0, 3, 0).
CapsuleEnds CapsuleOf(Vector3 start, Vector3 end, float radius) {
    CapsuleEnds c;
    c.fr = FrameOf(end - start, radius);
    // A radius greater than half the length would give a negative h and swap the centres; at 0
    // both fall on the middle and the shape is a ball.
    const float h = std::max(0.0f, (start - end).magnitude() / 2.0f - radius);
    const Vector3 m = (start + end) / 2.0f;
    c.a = m + (start - m).normalized() * h;
    c.b = m + (end - m).normalized() * h;
    return c;
}

template <class Sink, class CircleFn>
void CapsuleShape(const Sink& s, Vector3 start, Vector3 end, float radius, CircleFn circle) {
    const CapsuleEnds c = CapsuleOf(start, end, radius);
    // The rings sit where the straight sides meet the caps.
    circle(c.a, c.fr.u, radius);
    circle(c.b, -c.fr.u, radius);
    s.Line(c.a + c.fr.r, c.b + c.fr.r);
    s.Line(c.a - c.fr.r, c.b - c.fr.r);
    s.Line(c.a + c.fr.f, c.b + c.fr.f);
    s.Line(c.a - c.fr.f, c.b - c.fr.f);
    CapSegments(s, c.a, c.b, c.fr, true);
}

DebugSink Sink(Color color, float duration, bool depthTest) { return {color, duration, depthTest}; }

// Circles inside the debug shapes go through Circle, with its colour rule.
auto DebugCircles(const DebugSink& s) {
    // The sink is captured by copy, so the returned function does not depend on how long the
    // caller's sink lives.
    return
        [s](Vector3 position, Vector3 up, float radius) { CircleShape(s.ForCircle(), position, up, radius); };
}

}  // namespace

// ---- timed debug lines ----

void AdvancedDebug::Point(Vector3 position, Color color, float scale, float duration, bool depthTest) {
    PointShape(Sink(OrWhite(color), duration, depthTest), position, scale);
}
void AdvancedDebug::Point(Vector3 position, float scale, float duration, bool depthTest) {
    Point(position, Color::white, scale, duration, depthTest);
}

// The colour is used as given here, without the change from clear to white that Point makes.
void AdvancedDebug::Bounds(const engine::Bounds& bounds, Color color, float duration, bool depthTest) {
    BoundsShape(Sink(color, duration, depthTest), bounds);
}
void AdvancedDebug::Bounds(const engine::Bounds& bounds, float duration, bool depthTest) {
    Bounds(bounds, Color::white, duration, depthTest);
}

// Corners go through the transform, so size and centre are in its local units. The colour is used
// as given.
void AdvancedDebug::LocalCube(const Transform& transform, Vector3 size, Color color, Vector3 center,
                              float duration, bool depthTest) {
    CubeShape(Sink(color, duration, depthTest), size, center,
              [&](Vector3 local) { return transform.TransformPoint(local); });
}
void AdvancedDebug::LocalCube(const Transform& transform, Vector3 size, Vector3 center, float duration,
                              bool depthTest) {
    LocalCube(transform, size, Color::white, center, duration, depthTest);
}
// Unlike the Transform overload, this one turns a clear colour into white.
void AdvancedDebug::LocalCube(const Matrix4x4& space, Vector3 size, Color color, Vector3 center,
                              float duration, bool depthTest) {
    CubeShape(Sink(OrWhite(color), duration, depthTest), size, center,
              [&](Vector3 local) { return space.MultiplyPoint3x4(local); });
}
void AdvancedDebug::LocalCube(const Matrix4x4& space, Vector3 size, Vector3 center, float duration,
                              bool depthTest) {
    LocalCube(space, size, Color::white, center, duration, depthTest);
}

void AdvancedDebug::Circle(Vector3 position, Vector3 up, Color color, float radius, float duration,
                           bool depthTest) {
    CircleShape(Sink(OrWhite(color), duration, depthTest), position, up, radius);
}
// With no direction given, the ring lies flat, facing the world's up.
void AdvancedDebug::Circle(Vector3 position, Color color, float radius, float duration, bool depthTest) {
    Circle(position, Vector3::up, color, radius, duration, depthTest);
}
void AdvancedDebug::Circle(Vector3 position, Vector3 up, float radius, float duration, bool depthTest) {
    Circle(position, up, Color::white, radius, duration, depthTest);
}
void AdvancedDebug::Circle(Vector3 position, float radius, float duration, bool depthTest) {
    Circle(position, Vector3::up, Color::white, radius, duration, depthTest);
}

// Three rings round the world axes stand for the sphere, each of 36 steps of 10 degrees.
void AdvancedDebug::WireSphere(Vector3 position, Color color, float radius, float duration, bool depthTest) {
    const DebugSink s = Sink(color, duration, depthTest);
    const float x = position.x, y = position.y, z = position.z, r = radius;
    // Each start must equal its ring's point at angle 0, where the cosine is 1 and the sine 0;
    // otherwise the first segment would cut across the ring.
    Vector3 lastX{x, y, z + r}, lastY{x + r, y, z}, lastZ{x + r, y, z};
    for (int i = 1; i <= kSphereSteps; ++i) {
        const float theta = static_cast<float>(10 * i) * kDegToRad;
        const float c = std::cos(theta), sn = std::sin(theta);
        const Vector3 nextX{x, y + r * sn, z + r * c};
        const Vector3 nextY{x + r * c, y, z + r * sn};
        const Vector3 nextZ{x + r * c, y + r * sn, z};
        s.Line(lastX, nextX);
        s.Line(lastY, nextY);
        s.Line(lastZ, nextZ);
        lastX = nextX;
        lastY = nextY;
        lastZ = nextZ;
    }
}
void AdvancedDebug::WireSphere(Vector3 position, float radius, float duration, bool depthTest) {
    WireSphere(position, Color::white, radius, duration, depthTest);
}

// The straight lines take the colour as given, while the rings turn a clear colour into white.
void AdvancedDebug::Cylinder(Vector3 start, Vector3 end, Color color, float radius, float duration,
                             bool depthTest) {
    const DebugSink s = Sink(color, duration, depthTest);
    CylinderShape(s, start, end, radius, DebugCircles(s));
}
void AdvancedDebug::Cylinder(Vector3 start, Vector3 end, float radius, float duration, bool depthTest) {
    Cylinder(start, end, Color::white, radius, duration, depthTest);
}

void AdvancedDebug::Cone(Vector3 position, Vector3 direction, Color color, float angle, float duration,
                         bool depthTest) {
    const DebugSink s = Sink(color, duration, depthTest);
    ConeShape(s, position, direction, angle, DebugCircles(s));
}
void AdvancedDebug::Cone(Vector3 position, Vector3 direction, float angle, float duration, bool depthTest) {
    Cone(position, direction, Color::white, angle, duration, depthTest);
}
// Opens along the world's up with the length of that vector as its height.
void AdvancedDebug::Cone(Vector3 position, Color color, float angle, float duration, bool depthTest) {
    Cone(position, Vector3::up, color, angle, duration, depthTest);
}
void AdvancedDebug::Cone(Vector3 position, float angle, float duration, bool depthTest) {
    Cone(position, Vector3::up, Color::white, angle, duration, depthTest);
}

// The head is a cone with its apex at the tip, opening backwards over a quarter of the shaft. For
// a direction of (0, 4, 0) from the origin, the apex is at (0, 4, 0) and the base at (0, 3, 0),
// about 0.27 in radius.
void AdvancedDebug::Arrow(Vector3 position, Vector3 direction, Color color, float duration, bool depthTest) {
    Sink(color, duration, depthTest).Ray(position, direction);
    Cone(position + direction, -0.25f * direction, color, 15.0f, duration, depthTest);
}
void AdvancedDebug::Arrow(Vector3 position, Vector3 direction, float duration, bool depthTest) {
    Arrow(position, direction, Color::white, duration, depthTest);
}

void AdvancedDebug::Capsule(Vector3 start, Vector3 end, Color color, float radius, float duration,
                            bool depthTest) {
    const DebugSink s = Sink(color, duration, depthTest);
    CapsuleShape(s, start, end, radius, DebugCircles(s));
}
void AdvancedDebug::Capsule(Vector3 start, Vector3 end, float radius, float duration, bool depthTest) {
    Capsule(start, end, Color::white, radius, duration, depthTest);
}

// Leaves out the rings and the f plane, so only two sides and two half circles remain. That plane
// follows from the frame of the axis and cannot be chosen by the caller.
void AdvancedDebug::DebugCapsule2D(Vector3 start, Vector3 end, Color color, float radius, float duration,
                                   bool depthTest) {
    const DebugSink s = Sink(color, duration, depthTest);
    const CapsuleEnds c = CapsuleOf(start, end, radius);
    s.Line(c.a + c.fr.r, c.b + c.fr.r);
    s.Line(c.a - c.fr.r, c.b - c.fr.r);
    CapSegments(s, c.a, c.b, c.fr, false);
}

// ---- gizmo pass ----

void AdvancedGizmos::Point(Vector3 position, Color color, float size) {
    // The scope needs a name: an unnamed temporary would put the old colour back before the shape
    // is drawn. The same holds in the methods below.
    GizmoColor scope(color);
    PointShape(GizmoSink{}, position, size);
}
void AdvancedGizmos::Point(Vector3 position, float size) { Point(position, Color::white, size); }

void AdvancedGizmos::Bounds(const engine::Bounds& bounds, Color color) {
    GizmoColor scope(color);
    BoundsShape(GizmoSink{}, bounds);
}
void AdvancedGizmos::Bounds(const engine::Bounds& bounds) { Bounds(bounds, Color::white); }

void AdvancedGizmos::LocalCube(const Transform& transform, Vector3 size, Color color, Vector3 center) {
    GizmoColor scope(color);
    CubeShape(GizmoSink{}, size, center, [&](Vector3 local) { return transform.TransformPoint(local); });
}
void AdvancedGizmos::LocalCube(const Transform& transform, Vector3 size, Vector3 center) {
    LocalCube(transform, size, Color::white, center);
}
// Takes the colour as given, where the debug version with a matrix changes clear to white.
void AdvancedGizmos::LocalCube(const Matrix4x4& space, Vector3 size, Color color, Vector3 center) {
    GizmoColor scope(color);
    CubeShape(GizmoSink{}, size, center, [&](Vector3 local) { return space.MultiplyPoint3x4(local); });
}
void AdvancedGizmos::LocalCube(const Matrix4x4& space, Vector3 size, Vector3 center) {
    LocalCube(space, size, Color::white, center);
}

void AdvancedGizmos::Circle(Vector3 position, Vector3 up, Color color, float radius) {
    // A zero vector gives no plane to draw in, so the world's up takes its place.
    if (up.x == 0.0f && up.y == 0.0f && up.z == 0.0f) up = Vector3::up;
    GizmoColor scope(OrWhite(color));
    CircleShape(GizmoSink{}, position, up, radius);
}
void AdvancedGizmos::Circle(Vector3 position, Color color, float radius) {
    Circle(position, Vector3::up, color, radius);
}
void AdvancedGizmos::Circle(Vector3 position, Vector3 up, float radius) {
    Circle(position, up, Color::white, radius);
}
void AdvancedGizmos::Circle(Vector3 position, float radius) {
    Circle(position, Vector3::up, Color::white, radius);
}

// Circles inside the gizmo shapes go through Circle too, which sets and restores its own colour.
namespace {
// Cylinders and capsules draw rings before their straight lines, so those lines depend on Circle
// putting the shape's colour back.
auto GizmoCirclesIn(Color color) {
    return [color](Vector3 position, Vector3 up, float radius) {
        AdvancedGizmos::Circle(position, up, color, radius);
    };
}
}  // namespace

void AdvancedGizmos::Cylinder(Vector3 start, Vector3 end, Color color, float radius) {
    GizmoColor scope(color);
    CylinderShape(GizmoSink{}, start, end, radius, GizmoCirclesIn(color));
}
void AdvancedGizmos::Cylinder(Vector3 start, Vector3 end, float radius) {
    Cylinder(start, end, Color::white, radius);
}

void AdvancedGizmos::Cone(Vector3 position, Vector3 direction, Color color, float angle) {
    // The cone's edges are drawn under this colour; its two rings then set their own.
    GizmoColor scope(color);
    ConeShape(GizmoSink{}, position, direction, angle, GizmoCirclesIn(color));
}
void AdvancedGizmos::Cone(Vector3 position, Vector3 direction, float angle) {
    Cone(position, direction, Color::white, angle);
}
void AdvancedGizmos::Cone(Vector3 position, Color color, float angle) {
    Cone(position, Vector3::up, color, angle);
}
void AdvancedGizmos::Cone(Vector3 position, float angle) { Cone(position, Vector3::up, Color::white, angle); }

// The head takes a third of the shaft here, against a quarter in the debug version. For a
// direction of (0, 3, 0) from the origin its base lies near (0, 2, 0).
void AdvancedGizmos::Arrow(Vector3 position, Vector3 direction, Color color) {
    GizmoColor scope(color);
    GizmoSink{}.Ray(position, direction);
    Cone(position + direction, -0.333f * direction, color, 15.0f);
}
void AdvancedGizmos::Arrow(Vector3 position, Vector3 direction) { Arrow(position, direction, Color::white); }

void AdvancedGizmos::Capsule(Vector3 start, Vector3 end, Color color, float radius) {
    GizmoColor scope(color);
    CapsuleShape(GizmoSink{}, start, end, radius, GizmoCirclesIn(color));
}
void AdvancedGizmos::Capsule(Vector3 start, Vector3 end, float radius) {
    Capsule(start, end, Color::white, radius);
}

void AdvancedGizmos::TextPoint(Vector3, std::string_view) {}
void AdvancedGizmos::BracketIndicator(Vector3, Vector3, std::string_view, Color, float, float) {}

// ---- boolean preferences ----

void AdvancedPlayerPrefs::SetBool(std::string_view key, bool value) {
    engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}
// The default is turned into 1 or 0 so that a missing key gives it back unchanged. Any stored
// number other than 1 reads as false.
bool AdvancedPlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
bool AdvancedPlayerPrefs::GetBool(std::string_view key) { return GetBool(key, false); }

}  // namespace QTR_Framework

#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"

// Developer lines in world space. Debug lines last for a duration (0: the frame they were drawn
// in); gizmo lines belong to the gizmo pass of the frame and take the drawer's current colour.
// Headless runs only record them, so tests read back what a script drew.
namespace engine {

struct DebugLine {
    Vector3 start;
    Vector3 end;
    Color color;
    float duration = 0.0f;
    bool depthTest = true;
    int frame = 0;         // frame it was drawn in
    float drawnAt = 0.0f;  // game time it was drawn at
};

class DebugDraw {
public:
    static void DrawLine(Vector3 start, Vector3 end, Color color = Color::white, float duration = 0.0f,
                         bool depthTest = true);
    static void DrawRay(Vector3 start, Vector3 dir, Color color = Color::white, float duration = 0.0f,
                        bool depthTest = true) {
        DrawLine(start, start + dir, color, duration, depthTest);
    }

    // Lines still shown now: those of this frame, and those whose duration has not run out.
    static std::vector<DebugLine> Visible();
    // Every line drawn since the last ClearRecorded (tests count segments with it).
    static const std::vector<DebugLine>& Recorded();
    static void ClearRecorded();
    static void Reset();
};

struct GizmoLine {
    Vector3 start;
    Vector3 end;
    Color color;
};

class Gizmos {
public:
    static Color color();
    static void SetColor(Color c);
    static void DrawLine(Vector3 from, Vector3 to);
    static void DrawRay(Vector3 from, Vector3 direction) { DrawLine(from, from + direction); }

    static const std::vector<GizmoLine>& Recorded();
    static void ClearRecorded();
    static void Reset();
};

}  // namespace engine

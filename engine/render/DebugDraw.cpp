/*
 * Keeps the lines that scripts draw for developers in one state shared by DebugDraw and Gizmos,
 * and hands them back as vectors. A debug line is stamped with the frame and game time when it is
 * drawn, and Visible compares those stamps with the clock. Gizmo lines carry no stamp: they stay
 * until cleared or pushed out by the bound.
 */
#include "engine/render/DebugDraw.h"

#include <algorithm>

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {

// Bounds the record a long session keeps when nothing clears it.
constexpr std::size_t kMaxRecorded = 1u << 20;

struct DebugState {
    std::vector<DebugLine> recorded;
    std::vector<GizmoLine> gizmos;
    Color gizmoColor = Color::white;
};

DebugState& State() {
    static DebugState state;
    return state;
}

AutoReset resetDebugDraw{QualifiedTypeName<DebugDraw>(), [] { State() = DebugState{}; }};

bool StillShown(const DebugLine& line, int frame, float now) {
    if (line.frame == frame) return true;
    // Drawn at time 2 with duration 0.5, a line shows while now is below 2.5. With duration 0 only
    // the frame test above can pass.
    return line.duration > 0.0f && now < line.drawnAt + line.duration;
}

}  // namespace

void DebugDraw::DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest) {
    auto& recorded = State().recorded;
    if (recorded.size() >= kMaxRecorded) {
        // Drop what has run out before growing past the bound.
        const int frame = Time::frameCount();
        const float now = Time::time();
        std::erase_if(recorded, [&](const DebugLine& l) { return !StillShown(l, frame, now); });
        // Nothing had run out, so the oldest line gives way and the size stays within the bound.
        if (recorded.size() >= kMaxRecorded) recorded.erase(recorded.begin());
    }
    recorded.push_back(
        {start, end, color, std::max(0.0f, duration), depthTest, Time::frameCount(), Time::time()});
}

std::vector<DebugLine> DebugDraw::Visible() {
    std::vector<DebugLine> out;
    const int frame = Time::frameCount();
    const float now = Time::time();
    for (const auto& line : State().recorded)
        if (StillShown(line, frame, now)) out.push_back(line);
    return out;
}

const std::vector<DebugLine>& DebugDraw::Recorded() { return State().recorded; }
void DebugDraw::ClearRecorded() { State().recorded.clear(); }
// The state is shared, so this also drops the gizmo lines and their colour; Gizmos::Reset leaves
// the debug lines alone.
void DebugDraw::Reset() { State() = DebugState{}; }

Color Gizmos::color() { return State().gizmoColor; }
void Gizmos::SetColor(Color c) { State().gizmoColor = c; }
void Gizmos::DrawLine(Vector3 from, Vector3 to) {
    auto& gizmos = State().gizmos;
    if (gizmos.size() >= kMaxRecorded) gizmos.erase(gizmos.begin());
    gizmos.push_back({from, to, State().gizmoColor});
}
const std::vector<GizmoLine>& Gizmos::Recorded() { return State().gizmos; }
void Gizmos::ClearRecorded() { State().gizmos.clear(); }
void Gizmos::Reset() {
    State().gizmos.clear();
    State().gizmoColor = Color::white;
}

}  // namespace engine

/*
 * Lays four dim pieces around a clear hole over the control to be used. Layout takes the first
 * target that can be acted on, widens its rectangle, turns the edges into shares of the whole area
 * and stretches the pieces by their anchors. hole_ is also the switch: while it is empty the
 * pieces are disabled and keep their old places.
 */
#include "progression/tutorial/UnmaskCutout.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

// With no extra size and no offset, the piece's edges lie exactly on its anchors.
void Span(engine::ui::Image* piece, engine::Vector2 min, engine::Vector2 max) {
    engine::ui::RectTransform* rect = piece->rectTransform();
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

}  // namespace

void UnmaskCutout::Layout() {
    hole_.reset();
    const bool handShows = handOver && handOver->isActiveAndEnabled() && handOver->showing();
    auto* area = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (!handShows && area != nullptr) {
        for (const GuideTarget& target : targets) {
            // With padding 8, a control from x 100.4 to 180.2 gives a hole from 92 to 189.
            if (std::optional<engine::Rect> at = target.ActableRect()) {
                // On whole pixels, so the pieces meet without a seam of light between them.
                hole_ = engine::Rect::MinMaxRect(
                    std::floor(at->xMin() - padding), std::floor(at->yMin() - padding),
                    std::ceil(at->xMax() + padding), std::ceil(at->yMax() + padding));
                break;
            }
        }
    }
    // The area's corners on the screen, so the hole's edges can be given as shares of it.
    engine::Vector3 corners[4];
    if (area != nullptr) area->GetWorldCorners(corners);
    const engine::Vector2 lo = engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
    const engine::Vector2 hi = engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
    // An area without width or height would make share divide by zero.
    if (hi.x <= lo.x || hi.y <= lo.y) hole_.reset();
    const engine::Color tone = screen ? screen->color() : engine::Color(0, 0, 0, 0);
    for (const auto& piece : pieces) {
        if (!piece) continue;
        piece->SetEnabled(hole_.has_value());
        piece->SetColor(tone);
    }
    if (!hole_) return;
    // On an area from 0 to 1920, x 480 gives 0.25; a hole reaching past the edge is held at 0 or
    // 1.
    auto share = [&](float v, float from, float to) {
        return std::clamp((v - from) / (to - from), 0.0f, 1.0f);
    };
    const float x0 = share(hole_->xMin(), lo.x, hi.x), x1 = share(hole_->xMax(), lo.x, hi.x);
    const float y0 = share(hole_->yMin(), lo.y, hi.y), y1 = share(hole_->yMax(), lo.y, hi.y);
    // Above and Below take the full width, Left and Right only the height of the hole. The pieces
    // meet but do not overlap, since a translucent overlap would look darker.
    if (pieces[Above]) Span(pieces[Above].get(), {0, y1}, {1, 1});
    if (pieces[Below]) Span(pieces[Below].get(), {0, 0}, {1, y0});
    if (pieces[Left]) Span(pieces[Left].get(), {0, y0}, {x0, y1});
    if (pieces[Right]) Span(pieces[Right].get(), {x1, y0}, {1, y1});
}

#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "progression/tutorial/DragHandPath.h"
#include "progression/tutorial/GuideTarget.h"

// The cut-out of the tutorial's darkening overlay: four dim pieces framing a clear hole around the
// control the step asks for, kept round it every frame as windows open and the view moves. The
// toolkit has no inverted mask, so the veil is made of the frame itself; its pieces take no taps,
// and the control in the hole takes its own. The overlay's image (the one its controller fades)
// is one of the pieces, and the others take on its colour.
//
// A step may ask for a few things in turn (open the store, pick the seed, buy it): the hole goes
// round the first of `targets` a player can act on now, so list the last stage first. With none
// of them on the screen, or while the step's drag hand shows the way, no veil is drawn. Sits on an
// interface rectangle over a whole canvas.
class UnmaskCutout : public engine::MonoBehaviour {
public:
    enum Piece { Above, Below, Left, Right };

    engine::Ref<engine::ui::Image> screen;
    std::array<engine::Ref<engine::ui::Image>, 4> pieces;
    std::vector<GuideTarget> targets;
    // Clear room between the control and the veil, in screen pixels.
    float padding = 8.0f;
    engine::Ref<DragHandPath> handOver;

    // The hole, in screen pixels, while the veil is drawn.
    const std::optional<engine::Rect>& hole() const { return hole_; }

protected:
    void OnEnable() override { Layout(); }
    void OnDisable() override { hole_.reset(); }
    // After the frame's moves, so the hole is where the control is drawn.
    void LateUpdate() override { Layout(); }

private:
    void Layout();
    std::optional<engine::Rect> hole_;
};

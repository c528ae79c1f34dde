#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Image.h"
#include "progression/tutorial/GuideTarget.h"

// Keeps the drag hand's picture on the drag it shows, between a piece and where it goes, however
// the view or the window around them moves. The hand's path animation moves `progress` in the
// drag's own measure: x runs from 0 (the piece) to 1 (where it goes) and y lifts the hand off the
// line by that share of the drag's length. The picture shows only while the piece can be picked up
// and the place it goes is on the screen. Sits on an interface rectangle over a whole canvas.
class DragHandPath : public engine::MonoBehaviour {
public:
    GuideTarget from;
    GuideTarget to;
    engine::Ref<engine::Transform> progress;
    // Its middle is the finger's tip.
    engine::Ref<engine::ui::Image> picture;

    bool showing() const { return showing_; }

protected:
    void OnEnable() override { Layout(); }
    void OnDisable() override { showing_ = false; }
    // After the frame's moves, so the hand is drawn where the pieces are now.
    void LateUpdate() override { Layout(); }

private:
    void Layout();
    bool showing_ = false;
};

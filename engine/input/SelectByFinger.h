#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/FingerFilter.h"
#include "engine/physics/Physics2D.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// Selects what a finger touches: the collider nearest the camera under the finger's world
// point (through the main camera, or `camera` when set), and the Selectable on its object or
// the nearest parent. Selecting one deselects the others this component selected; a finger on
// nothing deselects them all (deselectWithNothing). Fingers that started over the interface are
// ignored (the filter's default).
namespace engine {
class Camera;
}

namespace engine::input {

class Selectable;

class SelectByFinger : public MonoBehaviour {
public:
    enum class SelectType { FingerDown, FingerTap, FingerUp };

    SelectByFinger() = default;

    FingerFilter use;
    SelectType selectOn = SelectType::FingerTap;
    int32_t layerMask = physics::Physics2D::DefaultRaycastLayers;
    bool deselectWithNothing = true;
    Ref<Camera> camera;  // null: the main camera

    // What the finger would select now (null when nothing selectable is under it).
    Selectable* FindSelectable(const Finger* finger) const;
    // Selects by this finger as a touch would.
    void SelectScreenPosition(Finger* finger);
    void Select(Selectable* selectable, Finger* finger);
    void Deselect(Selectable* selectable);
    // Deselects everything this component selected.
    void DeselectAll();
    bool IsSelected(const Selectable* selectable) const;
    std::vector<Selectable*> selectables() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleDown(Finger* finger);
    void HandleTap(Finger* finger);
    void HandleUp(Finger* finger);
    bool Accepts(const Finger* finger) const;

    std::vector<Ref<Selectable>> selected_;
};

}  // namespace engine::input

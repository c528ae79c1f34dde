#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/ui/ICanvasRaycastFilter.h"

// Clips the interface below it to its own rectangle, for drawing and for the pointer (a scroll
// view's items outside the viewport cannot be clicked). Mask uses the graphic on its object
// (shown unless showMaskGraphic is off); RectMask2D needs none.
namespace engine::ui {

class RectTransform;

class RectMask2D : public MonoBehaviour, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
    RectTransform* rectTransform() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class Mask : public MonoBehaviour, public ICanvasRaycastFilter {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool v);
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
    RectTransform* rectTransform() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool showMaskGraphic_ = true;
    bool counted_ = false;
};

}  // namespace engine::ui

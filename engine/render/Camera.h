#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector3.h"
#include "engine/render/Ray.h"
#include "engine/render/Texture.h"
#include "engine/runtime/MonoBehaviour.h"

// Sees the world from its transform, looking along its forward (+z) axis. Orthographic by
// default (the farm's camera), with a perspective mode for completeness. Points:
//   screen    pixels of its target (the screen, or its target texture), origin bottom-left;
//             z is the distance along the view axis in world units
//   viewport  0..1 across the camera's own rectangle, z as for screen points
//   world     the scene's coordinates
namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public MonoBehaviour {
public:
    // The first enabled camera tagged "MainCamera" on an active object, else null.
    static Camera* main();
    // Every enabled camera on an active object, by depth (then enabling order).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool v) { orthographic_ = v; }
    // Half the view's height in world units. Non-positive values are refused (ArgumentException).
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size);
    // Vertical field of view in degrees (perspective only).
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float v) { near_ = v; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float v) { far_ = v; }

    // Width over height of its pixel rectangle, unless set; ResetAspect goes back to that.
    float aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_ = 0.0f; }

    // Its rectangle within the target, normalised (0, 0, 1, 1 = all of it).
    Rect rect() const { return rect_; }
    void SetRect(Rect r) { rect_ = r; }
    // Its rectangle in target pixels, and that rectangle's size.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // The size of what it draws into: its target texture, else the screen.
    int targetWidth() const;
    int targetHeight() const;

    // Null draws to the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { targetTexture_ = std::move(t); }

    // Bit i set draws objects on layer i; everything by default (-1).
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Whether the layer is drawn by this camera.
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask_ & (1 << layer)) != 0;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The view's half extents at a distance along the view axis.
    Vector2 HalfExtentsAt(float distance) const;

    bool orthographic_ = true;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float aspectOverride_ = 0.0f;
    Rect rect_{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> targetTexture_;
    int cullingMask_ = -1;
    float depth_ = -1.0f;
    Color background_{0.19f, 0.30f, 0.47f, 0.0f};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    uint64_t enableSequence_ = 0;
};

}  // namespace engine

#pragma once

#include "engine/base/Bounds.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// One rectangle the camera's view must stay inside, and the camera centre's ranges that follow
// from it for a camera of a given size and aspect.
class CameraBounds2D : public engine::MonoBehaviour {
public:
    static CameraBounds2D* instance();

    engine::Vector2 scaleBound{1.0f, 1.0f};
    engine::Vector2 offset{};
    engine::Vector2 xBounds{};
    engine::Vector2 yBounds{};
    engine::Vector2 maxXlimit{};
    engine::Vector2 maxYlimit{};
    engine::Rect playerBoundRect{};
    engine::Bounds m_BoundsHandle{};
    engine::Ref<engine::Camera> _camera;

    void Initialize(engine::Camera* camera);
    void CalculateBounds();
    void InitializePlayerBounds();

protected:
    void Awake() override;
    void Update() override;
};

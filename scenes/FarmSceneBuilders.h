#pragma once

#include "engine/base/Vector2.h"

namespace engine {
class GameObject;
}

// The farm world's part of the game's scenes: the farm board with its builder and scene centre
// (the "GameFarm" scene), the camera rig on the game scene's main camera, and the edit and plot
// windows on the game scene's interface canvas.
struct FarmSceneBuilders {
    static constexpr int kFarmWidth = 20;
    static constexpr int kFarmHeight = 20;
    // The ground's collider depth: behind every placed object, whose depth is its height.
    static constexpr float kGroundDepth = 100.0f;
    // Where the sale area's camera stands: over the customers' way through the shop.
    static constexpr engine::Vector2 kSellAreaCentre{0.5f, 4.5f};

    // The farm object (the scene is not loaded yet while it is built, so it cannot be found by name).
    static engine::GameObject* BuildFarm();
    static void BuildFarmCamera(engine::GameObject* mainCamera);
    // `ui` is the interface canvas holding the window controller.
    static void BuildFarmWindows(engine::GameObject* ui);
    // The heads-up buttons that take the camera to the sale area and back to the farm.
    static void BuildMoveCameraButtons(engine::GameObject* hud);

private:
    static void BuildPlotWindow(engine::GameObject* ui);
};

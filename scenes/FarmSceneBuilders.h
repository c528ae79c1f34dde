#pragma once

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

    // The farm object (the scene is not loaded yet while it is built, so it cannot be found by name).
    static engine::GameObject* BuildFarm();
    static void BuildFarmCamera(engine::GameObject* mainCamera);
    // `ui` is the interface canvas holding the window controller.
    static void BuildFarmWindows(engine::GameObject* ui);

private:
    static void BuildPlotWindow(engine::GameObject* ui);
};

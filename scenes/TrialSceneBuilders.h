#pragma once

namespace engine {
class GameObject;
}

// The testers' trial scene: a board of buttons that exercise the hub's tool managers one by one,
// the sample components of the framework's services and the time panel. It stands outside the
// game's scene order (nothing loads it by index) and exists only in a QA build.
class TrialSceneBuilders {
public:
    static constexpr const char* kSceneName = "ToolsTrial";
    static constexpr int kBuildIndex = 92;

    // Registers the scene and its popup templates when the QA tools are on; nothing otherwise.
    static void Register();
    static void RegisterTemplates();
    static void Build();
};

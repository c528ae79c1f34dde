#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneManager.h"

// Placed in the game scene: covers the screen, starts the core managers, then uncovers it; and
// uncovers it again whenever the farm scene is loaded.
class GameInitializer : public engine::MonoBehaviour {
public:
    static constexpr const char* mainSceneName = "GameFarm";

    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

protected:
    void Start() override;

private:
    engine::Routine Begin();
};

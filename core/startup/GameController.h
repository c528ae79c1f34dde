#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/startup/GameData.h"
#include "core/util/ManagerBase.h"
#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"

// The start-up coordinator: creates the eight core managers in a fixed order and tells its
// listeners once every one of them has finished loading. A dependant reads FinishedLoading first
// and adds itself to OnFinishLoading only while it is false; a listener added later is never
// called.
class GameController : public engine::MonoBehaviour {
public:
    static constexpr const char* GAMEDATA_FILE_NAME = "GameData";
    static constexpr int32_t currentGameVersion = 3;

    // In creation order; a manager destroyed meanwhile reads null and counts as not loaded.
    std::vector<engine::Ref<ManagerBase>> managers;
    engine::Event<void()> OnFinishLoading;

    // Found, or made on an object "GameController" kept across loads, with the balance asset.
    static GameController* Instance();
    static bool IsInitialized();
    static int32_t CurrentGameVersion() { return currentGameVersion; }

    // Once per process: the core managers in order, then the wait for all of them. When every
    // manager finished during its own creation the listeners run before this returns.
    void Initialize();

    bool FinishedLoading() const { return finishedLoading_; }
    const std::shared_ptr<::GameData>& GameData() const { return _gameData; }
    void GameData(std::shared_ptr<::GameData> value) { _gameData = std::move(value); }

protected:
    // Pause and quit reach the controller and change nothing.
    void OnApplicationPause(bool) override {}
    void OnApplicationQuit() override {}

private:
    engine::Routine WaitForManagersToLoad();
    bool AllManagersLoaded() const;

    std::shared_ptr<::GameData> _gameData;
    bool finishedLoading_ = false;
};

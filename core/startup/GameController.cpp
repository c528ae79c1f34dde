/*
 * Creates the start-up controller on first use, gathers the core managers and checks them frame by
 * frame until all have loaded. Instance builds the object and loads the balance asset; Initialize
 * fills the manager list and starts the waiting routine, which sets the finished flag and raises
 * OnFinishLoading. The instance reference and the once-only flag live in one shared struct.
 */
#include "core/startup/GameController.h"

#include "core/time/TimerManager.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/Resources.h"
#include "farm/tilemap/FarmDataController.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "progression/levels/FarmLevelManager.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "selling/customers/CustomerOrdersCalculator.h"

namespace {

struct Shared {
    engine::Ref<GameController> _instance;
    bool _isInitialized = false;
};

Shared& S() {
    static Shared shared;
    return shared;
}

// Both members are reset together: a flag left set would make Initialize on a fresh controller
// return before it gathers any manager.
const engine::AutoReset kReset{engine::QualifiedTypeName<GameController>(), [] { S() = Shared{}; }};

}  // namespace

GameController* GameController::Instance() {
    if (!S()._instance) {
        engine::GameObject* holder = engine::GameObject::Create("GameController");
        auto* controller = holder->AddComponent<GameController>();
        // A failed load is only logged and the controller is still returned, so GameData() can be
        // null.
        controller->_gameData = engine::Resources::Load<::GameData>(GAMEDATA_FILE_NAME);
        if (!controller->_gameData)
            engine::Debug::LogError("GameController: the balance asset \"GameData\" is missing");
        engine::Object::DontDestroyOnLoad(holder);
        S()._instance = controller;
    }
    return S()._instance.get();
}

bool GameController::IsInitialized() { return S()._isInitialized; }

void GameController::Initialize() {
    if (S()._isInitialized) return;
    // Marked first, so a listener that asks again while the first check runs adds nothing.
    S()._isInitialized = true;
    managers.push_back(TesseraFramework::TimerManager::Instance());
    managers.push_back(InGameNotificationsManager::Instance());
    managers.push_back(CurrencyManager::Instance());
    managers.push_back(FarmDataController::Instance());
    managers.push_back(InventoryDataController::Instance());
    managers.push_back(FarmLevelManager::Instance());
    managers.push_back(LevelUnlockableManager::Instance());
    managers.push_back(CustomerOrdersCalculator::Instance());
    // Started after the list is full, because AllManagersLoaded returns true for an empty list and
    // the wait would end at once.
    StartRoutine(WaitForManagersToLoad());
}

bool GameController::AllManagersLoaded() const {
    for (const engine::Ref<ManagerBase>& manager : managers) {
        // The reference is tested before get() is used, so an empty one keeps the wait going
        // instead of being dereferenced.
        if (!manager || !manager.get()->FinishedLoading()) return false;
    }
    return true;
}

engine::Routine GameController::WaitForManagersToLoad() {
    while (!AllManagersLoaded()) co_await engine::NextFrame{};
    // Set before the event, so a listener that reads FinishedLoading already sees true.
    finishedLoading_ = true;
    if (OnFinishLoading.HasHandlers()) OnFinishLoading.Invoke();
    engine::Debug::Log("All managers finished loading");
}

#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

class DialogUI;
class FarmLevelUI;
class InGameProfileUI;
class PlayerProfileUI;
class SetNameUI;
class PlayerProfileManager;
class NewLevelUI;
class NewUnlockedFarmobjectItem;
namespace TesseraFramework {
class MenuController;
}

// The level badge, the level-up window and its card pool, the player profile with its windows,
// the farm avatar and the dialog window of the game scene.
struct ProfileBuilders {
    static constexpr const char* kCardPoolKey = "NewLevelUnlocked_ItemUI";
    // The text key of the name over every tutorial line.
    static constexpr const char* kDialogSpeakerKey = "DIALOG_SPEAKER_NAME";

    // Everything of the game scene's share, on the interface canvas.
    static void BuildGameScenePart(engine::GameObject* interfaceCanvas);

    static FarmLevelUI* BuildLevelBadge(engine::Transform* parent);
    static void AddWindows(TesseraFramework::MenuController& controller);
    static NewLevelUI* BuildNewLevelWindow(engine::Transform* parent);
    static void CreatePools();
    static DialogUI* BuildDialogWindow(engine::Transform* parent);
    // The dialog window's answers to the pieces that ask which dialog is on show.
    static void InstallDialogHooks();
    static PlayerProfileManager* BuildProfileManager(engine::Transform* parent);
    static PlayerProfileUI* BuildProfileWindow(engine::Transform* parent);
    static InGameProfileUI* BuildInGameProfileWindow(engine::Transform* parent);
    static SetNameUI* BuildNameWindow(engine::Transform* parent);
    // The avatar standing on the farm.
    static engine::GameObject* BuildFarmAvatar(engine::Transform* parent);
    static void BuildCard(engine::GameObject& go);
};

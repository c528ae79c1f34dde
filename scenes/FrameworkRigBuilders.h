#pragma once

#include "engine/runtime/GameObject.h"

class NStoreController;
class StoreRestockCountdown;
class StoreSellBackButton;

namespace Corvane::Inventory::UI {
class InventoryLogWindow;
}

// The store framework's rig: a scene outside the game's flow that runs the framework's shipped
// store end to end (offers, taps, the item log, sell-back, restocks).
struct FrameworkRigBuilders {
    static constexpr const char* kSceneName = "StoreRig";
    static constexpr int kBuildIndex = 90;
    static constexpr const char* kItemTemplatePath = "StoreRig/StoreItem";
    static constexpr const char* kStoreName = "Trading Post";

    struct Rig {
        NStoreController* controller = nullptr;
        Corvane::Inventory::UI::InventoryLogWindow* itemLog = nullptr;
        StoreSellBackButton* sellBack = nullptr;
        StoreRestockCountdown* countdown = nullptr;
    };

    // The scene and the item widget's template; the game never loads the scene.
    static void Register();
    static void BuildItemWidget(engine::GameObject& root);
    static Rig BuildStoreRig();
};

#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

class CurrencyUI;
class FurniTicketsUIController;
class StorageIcon;
class StorageManager;
class StorageUI;
class DiscardCropUI;
class ConfirmUI;
class FullStorageUI;

namespace TesseraFramework {
class MenuController;
}

// The economy's scene pieces: the barn with its windows and heads-up icon, and the wallet's
// counters. Windows go under the interface canvas and are registered with its controller before
// the canvas wakes, as the other windows are.
struct EconomyBuilders {
    // The pool "UIStorageItem" of product rows; created once per pool manager.
    static void CreatePools();
    static void BuildStorageItemRow(engine::GameObject& root);

    // The barn, with the shipped "Storage/StorageData" balance.
    static StorageManager* BuildStorageManager(engine::Transform* parent = nullptr);

    // "Storage", "DiscardCrop", "BuyUpgradeStorage" and "FullStorage", registered with the
    // controller.
    static void AddStorageWindows(TesseraFramework::MenuController& controller);
    static StorageUI* BuildStorageWindow(engine::Transform* parent);
    static DiscardCropUI* BuildDiscardCropWindow(engine::Transform* parent);
    static ConfirmUI* BuildConfirmUpgradeWindow(engine::Transform* parent);
    static FullStorageUI* BuildFullStorageWindow(engine::Transform* parent);

    static StorageIcon* BuildStorageIcon(engine::Transform* parent);
    static CurrencyUI* BuildCurrencyUI(engine::Transform* parent);
    static FurniTicketsUIController* BuildFurniTicketsCounter(engine::Transform* parent);
};

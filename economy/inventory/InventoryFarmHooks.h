#pragma once

#include <functional>
#include <memory>
#include <string>

#include "farm/tilemap/Tilemap2D_GO_SaveData.h"

class FarmObjectData;
class InventoryFarmObjectItem;
namespace engine::input {
class Finger;
}

// What the inventory window asks of the farm scene: the land highlights and edit mode of the
// farm scene controller, the edit-mode window "Rearrange" and the farm builder's drag and drop.
// The farm scene installs them; each one left empty does nothing (false for the questions).
struct InventoryFarmHooks {
    // FarmObjectSceneController
    static inline std::function<void()> ShowEmptyLand;
    static inline std::function<void()> HideEmptyLand;
    static inline std::function<void()> HidePlowableLand;
    static inline std::function<void()> ExitEditMode;
    // Accepts the pending move of the selected object, when one is selected.
    static inline std::function<void()> AcceptMoveIfSelected;
    // RearrangeUI: its OpenInventoryOnClose flag, and stopping its placement follow-up while
    // it is showing.
    static inline std::function<void(bool)> SetOpenInventoryOnClose;
    static inline std::function<void()> StopPlacingUIIfShowing;
    // The farm builder: start dragging a new object of the definition out of the cell, whether
    // it holds a dragged object, and drop it (placing takes one unit out of the inventory).
    static inline std::function<void(
        const std::string& poolKey, const TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData&,
        const std::shared_ptr<FarmObjectData>&, InventoryFarmObjectItem*, engine::input::Finger*)>
        BeginDrag;
    static inline std::function<bool()> HasDraggedObject;
    static inline std::function<void(const std::string& poolKey)> Drop;

    static void Call(const std::function<void()>& hook) {
        if (hook) hook();
    }
    static void Reset();
};

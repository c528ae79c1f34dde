#pragma once

#include <string_view>

#include "engine/base/Vector2Int.h"

// The one place where the rest of the game asks about the tutorial: the first-time flags the
// game saves itself, the named nodes of the condition graph, and the cells where the first
// furniture pieces belong while the tutorial runs.
//
// A named-node query initialises the node when nobody has yet (so it can be asked before the
// node has started) and never raises its change event. An id that no node registered is a
// KeyNotFoundException; a registered node that has been destroyed is a NullReferenceException.
class SunnyAcreTutorial {
public:
    SunnyAcreTutorial() = delete;

    static constexpr engine::Vector2Int firstFurniTutorialPosition{5, 3};   // "Furniture_1"
    static constexpr engine::Vector2Int secondFurniTutorialPosition{1, 6};  // "Furniture_2"
    static constexpr engine::Vector2Int thirdFurniTutorialPosition{2, 6};   // "Furniture_3"

    // Saved flags of the collection "Tutorial", false until written.
    static bool HasBoughtFirstSeed();
    static void SetHasBoughtFirstSeed(bool value);
    static bool HasBoughtFirstFurni();
    static void SetHasBoughtFirstFurni(bool value);
    static bool FirstTimeCustomization();
    static void SetFirstTimeCustomization(bool value);

    static bool IsConditionalFullfilled(std::string_view conditionId);
    static bool IsTutorialFinished();             // "TutorialFinished"
    static bool IsCompletedFirstMailboxDialog();  // "IsCompletedFirstMailboxDialog"
    static bool OpenSeedInventoryStep();          // "OpenSeed_Inventory"
    static bool OpenDecoInventoryStep();          // "OpenDeco_Inventory"
    static bool OpenMailboxStep();                // "OpenMailbox"
};

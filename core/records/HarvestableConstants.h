/*
 * Groups the enumerations shared by harvest, growth and stand code, with one name look-up for the
 * harvest type.
 */
#pragma once

#include <cstdint>

// The harvest enumerations.
struct HarvestableConstants {
    enum class HarvestType : int32_t { Crop = 0, Tree = 1, Flower = 2 };
    enum class CurrencyTypes : int32_t { Coins = 0, Gems = 1, FurniTickets = 2 };
    enum class ProductCategory : int32_t {
        Vegetable = 0,
        Fruit = 1,
        Cereal = 2,
        Spice = 3,
        Nuts = 4,
        Flower = 5,
        Tree = 6,
        Other = 7,
    };
    // The numbers do not follow duration: VeryLow is 5 but names the shortest range, so comparing
    // two values by number does not compare their lengths.
    enum class TimerType : int32_t { None = 0, Low = 1, Medium = 2, Large = 3, Huge = 4, VeryLow = 5 };
    // None is -1 and Sowing is 0, so a zeroed value means Sowing here, whereas in TreeStates zero
    // means None.
    enum class HarvestableState : int32_t {
        None = -1,
        Sowing = 0,
        Seedling = 1,
        Vegetative = 2,
        Ripening = 3,
        Flowering = 4,
    };
    enum class TreeStates : int32_t {
        None = 0,
        TrunkSeedling = 1,
        TrunkVegetative = 2,
        TrunkGrowthWithCrop = 3,
        CropTreeSeedling = 4,
        CropTreeVegetative = 5,
        CropTreeRipening = 6,
    };
    enum class StandStates : int32_t { None = -1, Waiting = 0, Usable = 1 };
    enum class Seasons : int32_t { Spring = 0, Summer = 1, Fall = 2, Winter = 3 };

    // The enumerator's name ("Crop", "Tree", "Flower"); empty for another value.
    static const char* Name(HarvestType type);
};

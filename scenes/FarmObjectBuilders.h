#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Vector2Int.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The farm's planted and placed objects as templates and pools, the windows over them, the
// farm areas, and the tutorial gate the crops wait for.
struct FarmObjectBuilders {
    // The sorting order of what stands on the farm, over its ground (the tile map draws at 0 and
    // is nearer the camera than anything placed up the screen): decorations and stands take it
    // from their data (FarmObjectData::mainSpriteSortingOrder); the rest is given it here.
    static constexpr int kStandingSortingOrder = 10;

    // The object pools "HarvestableObject", "FlowerObject", "TreeObject", "DecorationObject",
    // the area previews "UnlockableFurniInBlockKey" and "UnlockableStandInBlockKey", and the
    // effects "RemoveFurniFeedback" and "BuyNewAreaFeedback". Once per run.
    static void CreatePools();

    static void BuildFlowerObject(engine::GameObject& root);
    static void BuildTreeObject(engine::GameObject& root);
    static void BuildDecorationObject(engine::GameObject& root);
    static void BuildFurniPreview(engine::GameObject& root);
    static void BuildStandPreview(engine::GameObject& root);
    static void BuildRemoveFurniFeedback(engine::GameObject& root);
    static void BuildBuyNewAreaFeedback(engine::GameObject& root);

    // The windows "HarvestAction", "HarvestStats", "FurniAction", "FurniStats" and "BuyNewArea"
    // on the interface canvas, listed with its window controller.
    static void BuildWindows(engine::GameObject* interfaceCanvas);

    // One farm area as the farm lays it: its cells (a rectangle, corners included), the areas it
    // opens from (any one unlocked) and the objects that come with it.
    struct FarmArea {
        struct Cells {
            int x0, y0, x1, y1;
        };
        struct Grant {
            const char* item = nullptr;  // catalogue id
            engine::Vector2Int cell{};
        };
        const char* id;
        Cells cells;
        std::array<const char*, 3> needed;
        std::array<Grant, 1> grants;
    };
    // The farm's areas, prerequisites before the areas that need them.
    static std::span<const FarmArea> FarmAreas();

    // The farm areas over the farm's cells (the farm's cell model, when it has one), from the
    // starting one to the last.
    static void BuildFarmAreas(engine::GameObject* farm);
    // The cells of the farm area of that id (none for an unknown id), as BuildFarmAreas lays them.
    static std::vector<engine::Vector2Int> AreaCells(const std::string& id);

    // The words on the farm's placeholder pictures: a picture of an item ("Sprites/Decorations/
    // hay_bale/front" is the hay bale's) shows the item's name in the player's language; any other
    // (a crop's shared base, the mailbox) shows none.
    static void InstallPlaceholderCaptions();

    // Everything above that belongs to the game scene: pools, windows, captions and the gate.
    static void BuildGameScenePart(engine::GameObject* interfaceCanvas);
};

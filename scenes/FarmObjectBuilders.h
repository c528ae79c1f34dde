#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Vector2Int.h"

#include "engine/base/Color.h"

namespace engine {
class GameObject;
class Transform;
namespace anim {
class FeedbackPlayer;
}
}  // namespace engine
class CropTypeSpriteController;
namespace TesseraFramework::Utility {
class SortingController;
}

// The farm's planted and placed objects as templates and pools, the windows over them, the
// farm areas, and the tutorial gate the crops wait for.
struct FarmObjectBuilders {
    // The sorting order of what stands on the farm, over its ground (the tile map draws at 0 and
    // is nearer the camera than anything placed up the screen): decorations and stands take it
    // from their data (FarmObjectData::mainSpriteSortingOrder); the rest is given it here.
    static constexpr int kStandingSortingOrder = 10;

    // The spots the tutorial asks the three pieces of furniture to be carried to, marked on the
    // ground of `farm` while the tutorial's step for each piece is due.
    static void BuildTutorialFurnitureMarks(engine::GameObject* farm, engine::GameObject* tutorial);

    // The farm's depth for everything that stands on it: turned by the isometric angle, so
    // pieces lying along x and along y (fences, long furniture) break ties their own ways. Placed
    // objects take their angle from their footprint; figures keep the plain -45 degrees.
    static void IsometricDepth(TesseraFramework::Utility::SortingController& sorting);

    // The markers of the cells an object covers while it is being positioned: one per cell of
    // the largest footprint (2 x 2), drawn on the ground under the object's own pictures.
    static void AddOverlayBlocks(engine::GameObject& root);

    // The object pools "HarvestableObject", "FlowerObject", "TreeObject", "DecorationObject",
    // the area previews "UnlockableFurniInBlockKey" and "UnlockableStandInBlockKey", and the
    // effects "RemoveFurniFeedback", "BuyNewAreaFeedback" and "Plow_Feedback". Once per run.
    static void CreatePools();

    static void BuildFlowerObject(engine::GameObject& root);
    static void BuildTreeObject(engine::GameObject& root);
    static void BuildDecorationObject(engine::GameObject& root);
    static void BuildFurniPreview(engine::GameObject& root);
    static void BuildStandPreview(engine::GameObject& root);
    static void BuildRemoveFurniFeedback(engine::GameObject& root);
    // The puff where a plot was plowed, pool "Plow_Feedback".
    static void BuildPlowFeedback(engine::GameObject& root);
    // A puff of `colour` on its own child of `parent`: it shows, swells and fades once per play.
    static engine::anim::FeedbackPlayer* BuildPuff(const std::string& name, engine::Transform* parent,
                                                   engine::Color colour);
    // The farm scene centre's effects, played where a crop or a piece of furniture is moved to,
    // where a plot is recycled and where the tutorial's dirt is cleaned.
    static void BuildSceneCentreFeedbacks(engine::GameObject* farm);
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

    // The icons of product kinds and seed categories (the seed bags' and the harvest stats'),
    // published as CropTypeSpriteController::instance().
    static CropTypeSpriteController* BuildCropTypeIcons(engine::Transform* parent = nullptr);

    // Everything above that belongs to the game scene: pools, icons, windows, captions and the gate.
    static void BuildGameScenePart(engine::GameObject* interfaceCanvas);
};

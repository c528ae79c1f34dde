#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The farm's planted and placed objects as templates and pools, the windows over them, the
// farm areas, and the tutorial gate the crops wait for.
struct FarmObjectBuilders {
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

    // The farm areas over the farm's cells (the farm's cell model, when it has one): the
    // starting area and the second one, bought during the tutorial's clean-up dialog.
    static void BuildFarmAreas(engine::GameObject* farm);

    // Everything above that belongs to the game scene: pools, windows and the gate.
    static void BuildGameScenePart(engine::GameObject* interfaceCanvas);
};

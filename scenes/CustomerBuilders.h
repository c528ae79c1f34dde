#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class CustomersManager;
class CustomerLocations;
class SellUI;
class CustomerTaskUI;

namespace TesseraFramework {
class MenuController;
}

// The shop of the game scene: its places and queue line, the customer manager with the shipped
// "Customers/CustomersData", one figure pool per customer type, the sell window "SellCrop", the
// task panel, and the pool "SaleStandObject" of placed sale stands.
struct CustomerBuilders {
    static constexpr const char* kAnimatorPath = "Animators/Customer";

    // The figure pools of the shipped customer types and the stand pool; safe to call again.
    static void CreatePools();
    static void BuildCustomerFigure(engine::GameObject& root);
    static void BuildSaleStandObject(engine::GameObject& root);

    // Places in a row, the queue line below them, the door and the street point.
    static CustomerLocations* BuildLocations(engine::Transform* parent, int places);
    static CustomersManager* BuildCustomersManager(engine::Transform* parent);
    static SellUI* BuildSellWindow(engine::Transform* parent);
    // `buttons` task buttons, all hidden until the first refresh.
    static CustomerTaskUI* BuildTaskPanel(engine::Transform* parent, int buttons);

    // Everything above on the game scene; `interfaceCanvas` holds the window controller.
    static void BuildGameScenePart(engine::GameObject* interfaceCanvas);
};

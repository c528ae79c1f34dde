#pragma once

#include <memory>

#include "engine/base/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

// The plot window "PlotInfo": over bare ground it offers plowing for the plot price, over a
// plowed plot recycling for the refund, and a way to the inventory.
class PlotInfoUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* WindowId = "PlotInfo";

    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::ui::Text> actionText;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::ui::Image> currentLandImage;
    engine::Ref<engine::ui::Image> actionIcon;
    std::shared_ptr<engine::Sprite> plowedLandSprite;
    std::shared_ptr<engine::Sprite> emptyLandSprite;
    std::shared_ptr<engine::Sprite> plowIcon;
    std::shared_ptr<engine::Sprite> recycleIcon;
    // The inventory button widget, scene-set.
    engine::Ref<engine::GameObject> inventoryButton;
    engine::Ref<engine::GameObject> trashButton;
    engine::Ref<engine::GameObject> plowButton;
    engine::Ref<engine::GameObject> toFurnitureButton;
    engine::Ref<engine::GameObject> toCropsButton;
    // What both forms show (texts, pictures, the inventory buttons), carried by the shown form's
    // button so that it grows and shrinks with it.
    engine::Ref<engine::GameObject> details;
    // The world point the shown button stands over; the button is put over it through the camera
    // each frame, as the window is laid out on the screen.
    engine::Vector3 buttonWorldAnchor{};

    void SetData(bool bareGround);
    void SetButtonPosition(bool bareGround, engine::Vector3 world);
    void PlowLandButton();
    void RecycleButton();
    void OpenInventoryButton();

protected:
    void LateUpdate() override;

private:
    void AnimateRectangleOf(const engine::Ref<engine::GameObject>& button);
    void PlaceButton();

    bool anchored_ = false;
};

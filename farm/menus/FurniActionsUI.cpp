/*
 * Runs two windows for a selected decoration or sale stand: an action menu that follows the object
 * on screen, and a stats window with its name, description, price and picture. Their shared base
 * keeps the selected object with its data and carries out moving and removing. Moving closes the
 * current window, opens the rearrange one and hands the object to the scene controller. Selection
 * has to happen before a window is shown, and hiding clears it, so code that needs the object past
 * that point must hold its own reference.
 */
#include "farm/menus/FurniActionsUI.h"

#include <string>

#include "core/catalogue/AddressablesManager.h"
#include "core/records/SaleStandData.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "farm/menus/HarvestMenuWindow.h"
#include "farm/objects/DecorationObject.h"
#include "farm/objects/FarmObjectWindows.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/windows/MenuController.h"

// ---- shared ----

void FurniMenuWindow::SetSelectedFurni(DecorationObject* decoration) {
    decorationObject = decoration;
    furniData = decoration != nullptr ? decoration->Data() : nullptr;
}

void FurniMenuWindow::SetSelectedStand(FarmObject* stand) {
    saleStandObject = stand;
    // The cast gives null when the stand's data is of another type, and callers then have nothing
    // to fill in.
    saleStandData = stand != nullptr ? std::dynamic_pointer_cast<SaleStandData>(stand->FarmData()) : nullptr;
}

void FurniMenuWindow::Forget() {
    decorationObject.reset();
    furniData.reset();
    saleStandObject.reset();
    saleStandData.reset();
    ForgetSelection();
}

void FurniMenuWindow::MoveTo(engine::Vector3 anchor, const std::shared_ptr<FarmObjectData>& definition) {
    // Taken before going back: the stats window forgets its object as soon as it starts hiding.
    const engine::Ref<FarmObject> stand = saleStandObject;
    // Both references are copied, since either kind may be selected; the scene below is given the
    // stand if both are set.
    const engine::Ref<DecorationObject> decoration = decorationObject;
    FarmObjectWindows::GoBack();
    FarmObjectWindows::ShowRearrange(anchor, definition, true);
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    // The rearrange window is already open by now; without a scene controller there is nothing to
    // hand the object to.
    if (scene == nullptr) return;
    if (stand) {
        scene->SetStandToMove(stand.get());
    } else if (decoration) {
        scene->SetDecorationToMove(decoration.get());
    }
    scene->ShowEmptyLand();
}

void FurniMenuWindow::RemoveFurni() {
    if (DecorationObject* decoration = decorationObject.get()) {
        decoration->Remove();
    } else if (FarmObject* stand = saleStandObject.get()) {
        stand->Remove();
    }
    // The selection is dropped before going back, so handlers that run as the window hides no
    // longer find the removed object.
    Forget();
    FarmObjectWindows::GoBack();
    // The inventory is synced last, once the object has been removed.
    if (InventoryDataController* inventory = InventoryDataController::Instance()) inventory->Sync();
}

// ---- action menu ----

void FurniActionsUI::Initialize() {
    MenuWindow::Initialize();
    OnStartHidingEvent += engine::Delegate<void()>::Bind<&FurniActionsUI::HandleStartHiding>(this);
    OnStartShowingEvent += engine::Delegate<void()>::Bind<&FurniActionsUI::HandleStartShowing>(this);
    OnFinishHidingEvent += engine::Delegate<void()>::Bind<&FurniActionsUI::HandleFinishHiding>(this);
    isShowing = false;
}

void FurniActionsUI::SetSelectedFurni(DecorationObject* decoration) {
    FurniMenuWindow::SetSelectedFurni(decoration);
    // Kept a second time under the common base type, so PlaceStatUI can follow a decoration or a
    // stand with the same code.
    selectedObject_ = decoration;
}

void FurniActionsUI::SetSelectedStand(FarmObject* stand) {
    FurniMenuWindow::SetSelectedStand(stand);
    selectedObject_ = stand;
}

void FurniActionsUI::SetShowPosition(engine::Vector3 point) {
    // Depth is flattened to 0; the same point later serves as the focus target in
    // HandleStartShowing.
    worldTargetPosition = {point.x, point.y, 0.0f};
    AnchorWindowOver(*this, transformReference.get(), worldTargetPosition);
}

void FurniActionsUI::MoveFurni() {
    if (FarmObject* stand = saleStandObject.get()) {
        MoveTo(stand->PositionReaUI, stand->FarmData());
    } else if (DecorationObject* decoration = decorationObject.get()) {
        MoveTo(decoration->posRearrangeUI, decoration->FarmData());
    }
}

void FurniActionsUI::ShowFurniStatUI() {
    TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance();
    if (menus == nullptr) return;
    // The window is looked up on first use and then kept. A window of another type leaves the
    // reference null, and the next call tries again.
    if (!statsWindow) statsWindow = dynamic_cast<FurniStatUI*>(menus->GetWindowByID("FurniStats"));
    if (FurniStatUI* stats = statsWindow.get()) {
        // The selection is passed on before the window is shown, so its texts are filled by the
        // time it appears.
        if (DecorationObject* decoration = decorationObject.get()) stats->SetSelectedFurni(decoration);
        if (FarmObject* stand = saleStandObject.get()) stats->SetSelectedStand(stand);
    }
    menus->ShowWindow("FurniStats", true);
}

void FurniActionsUI::HandleStartShowing() {
    // Set before the routine starts, because PlaceStatUI loops only while this is true.
    isShowing = true;
    placing_ = StartRoutine(PlaceStatUI());
    FarmObjectWindows::FocusIfNotVisible(worldTargetPosition, 1, 1, 1, 1);
}

void FurniActionsUI::HandleStartHiding() {
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance()) scene->ExitEditMode();
    // Clearing the flag ends the loop by its own condition, and stopping the routine also covers
    // the initial wait, when the flag is not being tested.
    isShowing = false;
    StopRoutine(placing_);
}

// This menu keeps its selection until it has fully hidden, whereas the stats window forgets at the
// start of hiding.
void FurniActionsUI::HandleFinishHiding() { Forget(); }

engine::Routine FurniActionsUI::PlaceStatUI() {
    co_await engine::WaitForSeconds{0.1f};
    // The anchor is worked out again every frame, so the menu stays over its object while the
    // camera glides. Frames where the window is not showing or nothing is selected are skipped
    // without ending the loop.
    while (isShowing) {
        TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance();
        FarmObject* selected = selectedObject_.get();
        if (menus != nullptr && selected != nullptr && menus->IsWindowShowing("FurniAction")) {
            selected->CalculateMySpriteOffset();
            SetShowPosition(selected->PositionStatUI);
        }
        co_await engine::NextFrame{};
    }
}

// ---- stats window ----

void FurniStatUI::Initialize() {
    MenuWindow::Initialize();
    OnStartHidingEvent += engine::Delegate<void()>::Bind<&FurniStatUI::HandleStartHiding>(this);
}

void FurniStatUI::Fill(const FarmObjectData& data, const engine::AssetReferenceSprite& picture) {
    if (furniNameText) furniNameText->SetText(data.DisplayName());
    if (furniDesccriptionText) furniDesccriptionText->SetText(data.DisplayDescription());
    if (furniPriceText) furniPriceText->SetText(std::to_string(data.buyPrice));
    if (furniImage && picture.RuntimeKeyIsValid()) {
        // The picture may arrive after the window has gone, so the callback holds its own
        // reference to the image and tests it, instead of reaching through this window.
        engine::Ref<engine::ui::Image> image = furniImage;
        AddressablesManager::LoadAddressableAsset<engine::Sprite>(
            picture, [image](std::shared_ptr<engine::Sprite> sprite) {
                if (image && sprite) image->SetSprite(std::move(sprite));
            });
    }
}

void FurniStatUI::SetSelectedFurni(DecorationObject* decoration) {
    FurniMenuWindow::SetSelectedFurni(decoration);
    // Without data nothing is filled, and the texts keep what they showed before.
    if (furniData) Fill(*furniData, furniData->gameFrontSprite);
}

void FurniStatUI::SetSelectedStand(FarmObject* stand) {
    FurniMenuWindow::SetSelectedStand(stand);
    if (saleStandData) Fill(*saleStandData, saleStandData->gameFrontSprite);
}

void FurniStatUI::MoveFurni() {
    if (FarmObject* stand = saleStandObject.get()) {
        engine::SpriteRenderer* renderer = stand->MyGameobjectRenderer();
        // The rearrange window is anchored at the sprite's position, which may differ from the
        // object's own; that one is used when there is no renderer.
        MoveTo(renderer != nullptr ? renderer->transform()->position() : stand->transform()->position(),
               stand->FarmData());
    } else if (DecorationObject* decoration = decorationObject.get()) {
        engine::SpriteRenderer* renderer = decoration->MyGameobjectRenderer();
        MoveTo(renderer != nullptr ? renderer->transform()->position() : decoration->transform()->position(),
               decoration->FarmData());
    }
}

void FurniStatUI::HandleStartHiding() {
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance()) scene->ExitEditMode();
    // Clearing here, at the start of hiding, is why MoveTo copies its references before it goes
    // back.
    Forget();
}

#pragma once

#include <memory>

#include "core/records/FarmObjectData.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

class DecorationObject;
class FarmObject;
class FurniStatUI;
class SaleStandData;

// What the furniture action menu and the furniture stats window share: the decoration or sale
// stand they act on, and its move and removal. A stand is kept as the farm object it is.
class FurniMenuWindow : public TesseraFramework::MenuWindow {
public:
    engine::Ref<DecorationObject> decorationObject;
    std::shared_ptr<DecorationData> furniData;
    engine::Ref<FarmObject> saleStandObject;
    std::shared_ptr<SaleStandData> saleStandData;

    virtual void SetSelectedFurni(DecorationObject* decoration);
    virtual void SetSelectedStand(FarmObject* stand);
    void RemoveFurni();

protected:
    // Opens the edit window at the point over the kept stand, else the kept decoration.
    void MoveTo(engine::Vector3 anchor, const std::shared_ptr<FarmObjectData>& definition);
    void Forget();
    virtual void ForgetSelection() {}
};

// The window "FurniAction": a small menu floating over a decoration or stand with move, remove
// and stats buttons.
class FurniActionsUI : public FurniMenuWindow {
public:
    engine::Ref<engine::ui::RectTransform> transformReference;
    engine::Vector3 worldTargetPosition{};
    bool isShowing = false;

    FarmObject* selectedObject() const { return selectedObject_.get(); }
    void SetSelectedFurni(DecorationObject* decoration) override;
    void SetSelectedStand(FarmObject* stand) override;
    void SetShowPosition(engine::Vector3 point);
    void MoveFurni();
    void ShowFurniStatUI();

    void Initialize() override;

protected:
    void ForgetSelection() override { selectedObject_.reset(); }

private:
    void HandleStartHiding();
    void HandleStartShowing();
    void HandleFinishHiding();
    engine::Routine PlaceStatUI();

    engine::Ref<FurniStatUI> statsWindow;
    engine::Ref<FarmObject> selectedObject_;
    engine::RoutineHandle placing_;
};

// The window "FurniStats": the picture, name, description and price of a decoration or stand.
class FurniStatUI : public FurniMenuWindow {
public:
    engine::Ref<engine::ui::Text> furniNameText;
    engine::Ref<engine::ui::Image> furniImage;
    engine::Ref<engine::ui::Text> furniDesccriptionText;
    engine::Ref<engine::ui::Text> furniPriceText;

    void SetSelectedFurni(DecorationObject* decoration) override;
    void SetSelectedStand(FarmObject* stand) override;
    void MoveFurni();

    void Initialize() override;

private:
    void Fill(const FarmObjectData& data, const engine::AssetReferenceSprite& picture);
    void HandleStartHiding();
};

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/PictureLoads.h"
#include "core/records/FarmObjectData.h"
#include "core/records/HarvestableData.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/AssetReference.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/localisation/ILocalize.h"

// What the main store's four offer buttons share: the labels, the pictures they load (released
// when the button goes back to its pool; a picture arriving after that is given back unseen) and
// the check mark of an item the inventory has seen. The item's name follows the chosen language.
class MainStoreBuyButtonBase : public engine::MonoBehaviour, public Lexicana::ILocalize {
public:
    engine::Ref<engine::ui::Text> price;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> unlockedCheckmark;

    // The pool the button came from; Despawn returns it there.
    std::string poolKey;

    void ReleaseSprites();
    void Despawn();
    void UpdateCheckMark();
    // Shows the item's name in the selected language.
    void OnLocalize() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The label of the item's name.
    virtual engine::ui::Text* NameLabel() const = 0;
    void LoadPicture(const engine::AssetReference& reference, engine::Ref<engine::ui::Image> image);
    void OpenBuyDialog(const std::shared_ptr<FarmObjectData>& item, bool isFirstFurni);
    void SetFirstSeedGating(const FarmObjectData* item);
    virtual bool IsDiscovered() const = 0;
    virtual const FarmObjectData* Item() const = 0;
    virtual bool GatedByFirstSeed() const { return true; }
    // Called when the button goes back to its pool: what it showed is dropped.
    virtual void ForgetItem() {}

public:
    // Seed kinds: before the first seed is bought only the first seed's button reacts.
    void SetInteractable();

private:
    PictureLoads pictures_;
};

class MainStoreCropBuyButton : public MainStoreBuyButtonBase {
public:
    engine::Ref<engine::ui::Image> cropImage;
    engine::Ref<engine::ui::Text> cropName;
    std::shared_ptr<HarvestableData> cropData;

    const std::string& CropID() const { return cropData->ID(); }
    void SetCropData(std::shared_ptr<HarvestableData> data);
    void UpdateCropData();
    void BuyCrop() { OpenBuyDialog(cropData, false); }

protected:
    engine::ui::Text* NameLabel() const override { return cropName.get(); }
    bool IsDiscovered() const override;
    const FarmObjectData* Item() const override { return cropData.get(); }
};

class MainStoreFlowerBuyButton : public MainStoreBuyButtonBase {
public:
    engine::Ref<engine::ui::Image> flowerImage;
    engine::Ref<engine::ui::Image> flowerBase;
    engine::Ref<engine::ui::Text> flowername;
    std::shared_ptr<FlowerData> flowerData;

    const std::string& FlowerID() const { return flowerData->ID(); }
    void SetFlowerData(std::shared_ptr<FlowerData> data);
    void UpdateFlowerData();
    void BuyFlower() { OpenBuyDialog(flowerData, false); }

protected:
    engine::ui::Text* NameLabel() const override { return flowername.get(); }
    bool IsDiscovered() const override;
    const FarmObjectData* Item() const override { return flowerData.get(); }
};

class MainStoreTreeBuyButton : public MainStoreBuyButtonBase {
public:
    engine::Ref<engine::ui::Image> fruitImage;
    engine::Ref<engine::ui::Image> trunkImage;
    engine::Ref<engine::ui::Image> bushImage;
    engine::Ref<engine::ui::Image> baseImage;
    engine::Ref<engine::ui::Text> cropName;
    std::shared_ptr<TreeData> treeData;

    const std::string& TreeID() const { return treeData->ID(); }
    void SetTreeData(std::shared_ptr<TreeData> data);
    void UpdateTreeData();
    void BuyTree() { OpenBuyDialog(treeData, false); }

protected:
    engine::ui::Text* NameLabel() const override { return cropName.get(); }
    bool IsDiscovered() const override;
    const FarmObjectData* Item() const override { return treeData.get(); }
};

class MainStoreFurniBuyButton : public MainStoreBuyButtonBase {
public:
    engine::Ref<engine::ui::Image> furniImage;
    engine::Ref<engine::ui::Text> furniName;
    std::shared_ptr<DecorationData> decorationData;
    bool isFirstFurni = false;
    bool canBeBought = true;

    const std::string& FurniID() const { return decorationData->ID(); }
    void SetFurniData(std::shared_ptr<DecorationData> data, bool isFirstFurni);
    void UpdateFurniData();
    void BuyFurni() { OpenBuyDialog(decorationData, isFirstFurni); }

protected:
    engine::ui::Text* NameLabel() const override { return furniName.get(); }
    bool IsDiscovered() const override;
    const FarmObjectData* Item() const override { return decorationData.get(); }
    bool GatedByFirstSeed() const override { return false; }
    // The template is shared with the furniture store window's offers: once back in the pool this
    // button no longer answers taps, so only the window that set the template up reacts.
    void ForgetItem() override {
        decorationData.reset();
        isFirstFurni = false;
    }
};

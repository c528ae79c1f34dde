#pragma once

#include <memory>
#include <string>

#include "core/records/HarvestableData.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/RectTransform.h"
#include "presentation/windows/MenuWindow.h"

class FarmObject;
class FlowerObject;
class HarvestableObject;
class MyTimer;
class TreeObject;
namespace Corvane::CentrilizedManager {
struct PlacementReward;
}

// What the harvest action menu and the harvest stats window share: the plant they act on (a
// crop, a flower or a tree) with its countdowns, and the move, recycle and skip actions.
class HarvestMenuWindow : public TesseraFramework::MenuWindow {
public:
    engine::Ref<HarvestableObject> harvestableObject;
    std::shared_ptr<HarvestableData> harvestableData;
    engine::Ref<FlowerObject> flowerObject;
    engine::Ref<TreeObject> treeObject;
    std::shared_ptr<TreeData> treeData;
    engine::Ref<MyTimer> harvestTimer;
    engine::Ref<MyTimer> wateringTimer;

    // A countdown as the menus show it: "3h 5m 9s" from an hour on (the hours in full, so a day
    // and two hours is "26h 0m 0s"), "1m 0s" from a minute on, "59s" below.
    static std::string FormatRemaining(float seconds);

    FarmObject* SelectedPlant() const;
    virtual void RemoveTimers();
    void MovePlant();
    void RecyclePlant();
    void SkipTimeWithGems();
    void SkipTimeByAD();
    void OnFinishSkipAD(const Corvane::CentrilizedManager::PlacementReward& reward, bool completed);
    bool HasEnoughGemsToSkip() const;

protected:
    // Keeps the plant: a flower as a flower, any other planted thing as a crop.
    void KeepCrop(FarmObject* farmObject);
    void KeepTree(TreeObject* tree);
    void KeepTimers(MyTimer* harvest, MyTimer* watering);
    void ForgetObject();
    void SkipSelected();
    static int32_t SkipCost();
};

// Anchors a floating window over a world point: the point's viewport position scaled to the
// reference rectangle, centred.
void AnchorWindowOver(TesseraFramework::MenuBase& window, engine::ui::RectTransform* reference,
                      engine::Vector3 world);

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/records/FeatureData.h"
#include "core/records/HarvestableData.h"
#include "core/records/SaleStandData.h"
#include "economy/stores/CharacterInStoreUI.h"
#include "economy/stores/SeedBagUI.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

class CurrencyManager;
class SaleStandContainer;
namespace Corvane::CentrilizedManager {
struct PlacementReward;
}

// One paged section of seed bags. The seeds are kept from the first fill; a section without
// seeds has no pages and its arrows do nothing.
class SeedStoreContainer : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<SeedBagUI>> seedBags;
    engine::Ref<engine::ui::Text> currentPageText;
    engine::Ref<engine::ui::Text> maxPagesText;
    int32_t MaxBagsOnStore = 12;
    std::vector<std::shared_ptr<HarvestableData>> seedsData;
    int32_t currentPageIndex = 0;
    int32_t maxPages = 0;

    void SetSeedsData(const std::vector<std::shared_ptr<HarvestableData>>& list);
    // Back to the first page.
    void UpdateContainers();
    void UpdateBagPrices();
    void UpdatePages();
    void InitBags(int32_t pageIndex);
    void ResetBoughtSeedsInBags();
    void NextPage();
    void PreviousPage();

private:
    bool hasData_ = false;
};

// The seed store window: every seed, unlocked first, in crop, flower and tree sections of paged
// bags, and the sale stands; a free random seed for a video; the store character.
class SeedStoreUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "SeedStore";
    static constexpr float kScrollDelay = 0.7f;

    static SeedStoreUI* instance();

    engine::Ref<engine::GameObject> randomSeedAdButton;
    engine::Ref<SeedStoreContainer> cropsContainer;
    engine::Ref<SeedStoreContainer> flowersContainer;
    engine::Ref<SeedStoreContainer> treesContainer;
    engine::Ref<SaleStandContainer> standsContainer;
    engine::Ref<engine::ui::ScrollRect> storeScroll;
    engine::Ref<engine::ui::RectTransform> contentPanel;
    engine::Ref<CharacterInStoreUI> characterInUI;
    std::vector<std::shared_ptr<HarvestableData>> seedsData;
    std::shared_ptr<FeatureData> seedStoreFeatureData;
    std::vector<std::shared_ptr<SaleStandData>> standsData;
    std::map<std::string, int32_t> currentHarvestBought;

    void Initialize() override;
    void Show(float animationTime, TesseraFramework::UITransitionType animationType, float showDelay,
              Callback OnComplete = {}) override;
    void Hide(float animationTime, TesseraFramework::UITransitionType animationType,
              Callback OnComplete = {}) override;

    void InitContainers();
    void UpdateButtonsPrices();
    void OnCoinsUpdate() { UpdateButtonsPrices(); }
    void OnStartShowingWindow();
    void AddHarvestBought(const std::string& harvestID);
    int32_t GetCurrentBoughtAmount(const std::string& harvestID) const;

    void GetRandomSeedByAD();
    void OnSkipSaleBoxByADFinished(const Corvane::CentrilizedManager::PlacementReward& placement,
                                   bool result);
    // 3 seeds of one unlocked harvestable; nothing when none is unlocked.
    void AddRandomSeed();

    // Names the scene's buttons call by, registered at start-up (the game's module list).
    static void RegisterInvokables();
    void MoveToCrops();
    void MoveToFlowers();
    void MoveToTrees();
    // Scrolls the strip to the section's left edge (a section component of the strip).
    void MoveToSection(engine::Component* section);
    void MoveToContainer(engine::ui::RectTransform* target);

protected:
    void OnDestroy() override;

private:
    // The seed lists wait for the unlock catalogue, which a new game builds after the windows.
    void BuildLists();
    void MoveTo(float horizontal);

    bool listsBuilt_ = false;
    // The wallet the window listens to; unsubscribed only while it is still alive.
    engine::Ref<CurrencyManager> wallet_;
};

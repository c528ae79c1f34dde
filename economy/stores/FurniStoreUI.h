#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/records/FarmObjectData.h"
#include "core/records/FeatureData.h"
#include "economy/stores/CharacterInStoreUI.h"
#include "economy/stores/FurniBuyButton.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"

class CurrencyManager;
class FurniStoreManager;
namespace Corvane::CentrilizedManager {
struct PlacementReward;
}

// One paged section of furniture buttons (fences, paths). The decorations are kept from the first
// fill; a section without decorations has no pages and its arrows do nothing.
class FurniStoreContainer : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<FurniBuyButton>> furniButtons;
    engine::Ref<engine::ui::Text> currentPageText;
    engine::Ref<engine::ui::Text> maxPagesText;
    int32_t MaxBagsOnStore = 12;
    std::vector<std::shared_ptr<DecorationData>> furnisData;
    int32_t currentPageIndex = 0;
    int32_t maxPages = 0;

    void SetFurnisData(const std::vector<std::shared_ptr<DecorationData>>& list);
    // Back to the first page.
    void UpdateContainers();
    void UpdatePages();
    void InitBags(int32_t pageIndex);
    void NextPage();
    void PreviousPage();

private:
    bool hasData_ = false;
};

// The furniture store window: the furniture store's current offer as a row of buttons (led by the
// tutorial's free first decoration until the first furniture is bought), its countdown, the
// tickets and gems, a refresh for a video, and the fence and path sections.
class FurniStoreUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "FurniStore";
    static constexpr float kScrollDelay = 0.7f;

    engine::Ref<engine::Transform> buttonsLayout;
    engine::Ref<engine::ui::Text> remainingTime;
    engine::Ref<engine::ui::Text> ticketsAmount;
    engine::Ref<engine::ui::Text> gemsAmount;
    engine::Ref<engine::GameObject> refreshByAdButton;
    engine::Ref<CharacterInStoreUI> characterInStore;
    engine::Ref<FurniStoreContainer> pathsContainer;
    engine::Ref<FurniStoreContainer> fencesContainer;
    engine::Ref<engine::ui::ScrollRect> storeScroll;
    engine::Ref<engine::ui::RectTransform> contentPanel;
    std::vector<std::shared_ptr<DecorationData>> allDecorations;
    std::vector<engine::Ref<FurniBuyButton>> furniButtons;
    engine::Ref<FurniStoreManager> storeManger;
    std::shared_ptr<FeatureData> furniStoreFeatureData;

    void Initialize() override;
    void Show(float animationTime, TesseraFramework::UITransitionType animationType, float showDelay,
              Callback OnComplete = {}) override;

    void InitStoreManager();
    void InitCurrencyManager();
    void InitContainers();
    std::vector<std::shared_ptr<DecorationData>> GetAllFences() const;
    std::vector<std::shared_ptr<DecorationData>> GetAllFloors() const;

    void OnStoreUpdate();
    void OnFurniBuy(const std::string&) {}
    void OnTimerUpdate(int32_t seconds);
    void OnTicketsUpdate();
    void OnGemsUpdate();
    void OnStartShowingWindow();
    void ShowCharacter();
    void SpawnFirstFurniToBuy();

    void RefreshStoreByAD();
    void OnRefreshStoreADFinished(const Corvane::CentrilizedManager::PlacementReward& placement, bool result);
    // Names the scene's buttons call by, registered at start-up (the game's module list).
    static void RegisterInvokables();
    void MoveToFurnis();
    void MoveToPaths();
    void MoveToFences();
    // Scrolls the strip to the section's left edge (a section component of the strip).
    void MoveToSection(engine::Component* section);
    void MoveToContainer(engine::ui::RectTransform* target);

protected:
    void OnDestroy() override;

private:
    void AddButton(const std::shared_ptr<DecorationData>& decoration, int32_t amount, bool isFirstFurni);
    void MoveTo(float horizontal);

    bool storeSubscribed_ = false;
    engine::Ref<CurrencyManager> wallet_;
    bool containersBuilt_ = false;
};

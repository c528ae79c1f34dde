#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Color.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"
#include "selling/rewards/RewardsData.h"

enum class RewardUIState : int32_t { None = 0, IntroUI = 1, IntroReward = 2, LoopReward = 3, ExitUI = 4 };
enum class RewardUICloseType : int32_t { Close = 0, ShowCropInventory = 1, ShowFurniInventory = 2 };

// The reward window "NewReward": presents the items of a bundle one after the other, adds each to
// the inventory as it is shown, and pays the bundle's coins and gems once it has hidden.
class NewRewardUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "NewReward";
    static constexpr const char* TRIGGER_INTRO = "trigger_intro";
    static constexpr const char* TRIGGER_REWARD = "trigger_reward";
    static constexpr const char* TRIGGER_EXIT = "trigger_exit";
    static constexpr const char* CROP_TITLE_KEYS_FILE_ROUTE = "RewardTitles/CropRewardTitleKeys";
    static constexpr const char* FURNI_TITLE_KEYS_FILE_ROUTE = "RewardTitles/FurnitureRewardTitleKeys";
    static constexpr const char* CLOTHE_TITLE_KEYS_FILE_ROUTE = "RewardTitles/ClotheRewardTitleKeys";
    static constexpr const char* kAnimatorPath = "Animators/NewReward";

    engine::Ref<engine::GameObject> FurnitureContainer;
    engine::Ref<engine::GameObject> CropContainer;
    engine::Ref<engine::GameObject> FlowerContainer;
    engine::Ref<engine::GameObject> TreeContainer;
    engine::Ref<engine::GameObject> CoinsContainer;
    engine::Ref<engine::ui::Image> FurnitureImage;
    engine::Ref<engine::ui::Image> CropImage;
    engine::Ref<engine::ui::Image> FlowerImage;
    engine::Ref<engine::ui::Image> TreeImage;
    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<engine::ui::Image> CoinsGemsImage;
    std::shared_ptr<engine::Sprite> coinsSprite;
    std::shared_ptr<engine::Sprite> gemsSprite;
    engine::Ref<engine::GameObject> ExtraRewardButton;
    engine::Ref<engine::GameObject> PlaceButton;
    engine::Ref<engine::GameObject> ExitButton;
    engine::Color lowerAlphaColor{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Ref<engine::ui::Text> rewardTitleText;
    engine::Ref<engine::ui::Text> rewardDescriptionText;
    engine::Ref<engine::anim::Animator> myAnimator;

    const std::optional<RewardsData>& myRewards() const { return _rewards; }
    int32_t indexReward() const { return _indexReward; }
    RewardUICloseType closeType() const { return _closeType; }
    RewardUIState state() const { return _state; }

    // Set in the scene, or read from the title key files on first use.
    const std::vector<std::string>& CropTitleKeys();
    const std::vector<std::string>& FurnitureTitleKeys();
    const std::vector<std::string>& ClotheTitleKeys();
    void CropTitleKeys(std::vector<std::string> keys) { _cropTitleKeys = std::move(keys); }
    void FurnitureTitleKeys(std::vector<std::string> keys) { _furnitureTitleKeys = std::move(keys); }

    void SetRewards(RewardsData rewards, bool showOpaqueBackground);
    void Initialize() override;

    // Animation events.
    void OnFinishIntroAnimation() { ShowReward(); }
    void HandleFinishIntroAnimation() { ShowReward(); }
    void OnFinishIntroRewardAnimation() { HandleFinishIntroRewardAnimation(); }
    void HandleFinishIntroRewardAnimation();
    void OnFinishOutAnimation() { HandleFinishOutAnimation(); }
    void HandleFinishOutAnimation();

    // Buttons.
    void OnClickPlace() { PlaceReward(); }
    void OnClickClose() { CloseReward(); }
    void OnClickWatchAd() { WatchAd(); }

    void ShowReward();
    void GiveCurrencyRewards();

    // The animation events this window answers; registered once.
    static void RegisterAnimationEvents();

private:
    void OnStartShowing();
    void OnStartHiding() {}
    void OnFinishHiding();
    void PlaceReward();
    void CloseReward();
    void WatchAd() {}
    // Present the next item when there is one; true when it did.
    bool ShowNextReward();
    void Exit(RewardUICloseType type);
    // Adds one item reward to the inventory (no save); false for a kind that adds nothing.
    static bool Credit(const FarmObjectReward& reward);
    void ShowPicture(const FarmObjectReward& reward, const engine::Ref<engine::ui::Image>& image);
    std::string RandomTitle(const std::vector<std::string>& keys);
    static const std::vector<std::string>& Keys(std::vector<std::string>& keys, const char* route);

    std::optional<RewardsData> _rewards;
    // Which items of the bundle have been added to the inventory.
    std::vector<bool> credited_;
    int32_t _indexReward = 0;
    RewardUICloseType _closeType = RewardUICloseType::Close;
    RewardUIState _state = RewardUIState::None;
    std::vector<std::string> _cropTitleKeys;
    std::vector<std::string> _furnitureTitleKeys;
    std::vector<std::string> _clotheTitleKeys;
};

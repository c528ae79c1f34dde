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
#include "selling/rewards/PayoutLedger.h"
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
    // The background of an opaque window (the scene sets the game's own ground).
    engine::Color opaqueColor{1.0f, 1.0f, 1.0f, 1.0f};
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

    // Keeps the bundle and records it as owed in the same step, so the caller's charge or claim
    // and the bundle reach the save together. A bundle still held is credited first, whole.
    void SetRewards(RewardsData rewards, bool showOpaqueBackground);
    // What a bundle owes, item by item; `itemIndex` (when given) maps each item reward to its
    // entry among the owed items, -1 for a kind that adds nothing.
    static OwedPayout Owing(const RewardsData& rewards, std::vector<int32_t>* itemIndex = nullptr);
    // For a caller that finds no reward window: the bundle is credited at once.
    static void CreditWithoutWindow(const RewardsData& rewards);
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
    // Adds item reward `index` to the inventory through the ledger, once.
    void Credit(size_t index);
    // Gives back the held bundle's pictures and forgets it.
    void Drop();
    void ShowPicture(const FarmObjectReward& reward, const engine::Ref<engine::ui::Image>& image);
    std::string RandomTitle(const std::vector<std::string>& keys);
    static const std::vector<std::string>& Keys(std::vector<std::string>& keys, const char* route);

    std::optional<RewardsData> _rewards;
    // The held bundle's entry in the payout ledger, and each item's place in it.
    std::string owedId_;
    std::vector<int32_t> owedItem_;
    int32_t _indexReward = 0;
    RewardUICloseType _closeType = RewardUICloseType::Close;
    RewardUIState _state = RewardUIState::None;
    std::vector<std::string> _cropTitleKeys;
    std::vector<std::string> _furnitureTitleKeys;
    std::vector<std::string> _clotheTitleKeys;
};

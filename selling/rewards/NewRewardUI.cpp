#include "selling/rewards/NewRewardUI.h"

#include <algorithm>
#include <memory>

#include "core/util/KXTRandom.h"
#include "economy/inventory/InventoryDataController.h"
#include "economy/inventory/InventoryUI.h"
#include "economy/wallet/CurrencyManager.h"
#include "economy/wallet/CurrencyUI.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "engine/render/Camera.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TextAsset.h"
#include "farm/objects/HarvestableData.h"
#include "presentation/localisation/Localization.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/SunnyAcreTutorial.h"

using TesseraFramework::MenuController;

void NewRewardUI::RegisterAnimationEvents() {
    using engine::anim::AnimationEvents;
    AnimationEvents::Register("OnFinishIntroAnimation", &NewRewardUI::OnFinishIntroAnimation);
    AnimationEvents::Register("HandleFinishIntroAnimation", &NewRewardUI::HandleFinishIntroAnimation);
    AnimationEvents::Register("OnFinishIntroRewardAnimation", &NewRewardUI::OnFinishIntroRewardAnimation);
    AnimationEvents::Register("HandleFinishIntroRewardAnimation",
                              &NewRewardUI::HandleFinishIntroRewardAnimation);
    AnimationEvents::Register("OnFinishOutAnimation", &NewRewardUI::OnFinishOutAnimation);
}

const std::vector<std::string>& NewRewardUI::Keys(std::vector<std::string>& keys, const char* route) {
    if (keys.empty()) {
        // Entries are kept exactly as written, blanks included.
        if (auto asset = engine::Resources::Load<engine::TextAsset>(route))
            keys = engine::text::Split(asset->text, ',');
    }
    return keys;
}

const std::vector<std::string>& NewRewardUI::CropTitleKeys() {
    return Keys(_cropTitleKeys, CROP_TITLE_KEYS_FILE_ROUTE);
}
const std::vector<std::string>& NewRewardUI::FurnitureTitleKeys() {
    return Keys(_furnitureTitleKeys, FURNI_TITLE_KEYS_FILE_ROUTE);
}
const std::vector<std::string>& NewRewardUI::ClotheTitleKeys() {
    return Keys(_clotheTitleKeys, CLOTHE_TITLE_KEYS_FILE_ROUTE);
}

void NewRewardUI::SetRewards(RewardsData rewards, bool showOpaqueBackground) {
    // A bundle replaced before it was shown gives its pictures back.
    if (_rewards)
        for (auto& reward : _rewards->farmobjectRewards) reward.Release();
    _rewards = std::move(rewards);
    credited_.assign(_rewards->farmobjectRewards.size(), false);
    if (backgroundImage)
        backgroundImage->SetColor(showOpaqueBackground ? engine::Color{1, 1, 1, 1} : lowerAlphaColor);
}

void NewRewardUI::Initialize() {
    MenuWindow::Initialize();
    OnStartShowingEvent += engine::Delegate<void()>::Bind<&NewRewardUI::OnStartShowing>(this);
    OnStartHidingEvent += engine::Delegate<void()>::Bind<&NewRewardUI::OnStartHiding>(this);
    OnFinishHidingEvent += engine::Delegate<void()>::Bind<&NewRewardUI::OnFinishHiding>(this);
}

void NewRewardUI::OnStartShowing() {
    _indexReward = 0;
    if (!_rewards || _rewards->farmobjectRewards.empty()) {
        engine::Debug::LogError("The reward bundle holds no item: only its coins and gems are paid");
        Exit(RewardUICloseType::Close);
        return;
    }
    for (auto& reward : _rewards->farmobjectRewards) reward.LoadAssets();
    if (myAnimator) myAnimator->SetTrigger(TRIGGER_INTRO);
    _state = RewardUIState::IntroReward;
}

std::string NewRewardUI::RandomTitle(const std::vector<std::string>& keys) {
    if (keys.empty()) return {};
    const int32_t index = kxt::KXTRandom::GetIntValue(0, static_cast<int32_t>(keys.size()));
    return Lexicana::Localization::Get(keys[static_cast<size_t>(index)]);
}

void NewRewardUI::ShowPicture(const FarmObjectReward& reward, const engine::Ref<engine::ui::Image>& image) {
    if (!image) return;
    image->SetSprite(reward.rewardSprite());
    // A picture still on its way is shown when it arrives, while this item is still on show.
    engine::Ref<NewRewardUI> self = this;
    const int32_t index = _indexReward;
    reward.WhenSpriteLoaded([self, image, index](std::shared_ptr<engine::Sprite> sprite) {
        if (self && image && self->_rewards && self->_indexReward == index)
            image->SetSprite(std::move(sprite));
    });
}

bool NewRewardUI::Credit(const FarmObjectReward& reward) {
    const FarmObjectData* item = reward.farmObject.get().get();
    if (item == nullptr) return false;
    InventoryDataEntity& inventory = InventoryDataController::Instance()->MyInventoryData();
    if (reward.type == RewardType::Furniture) {
        inventory.AddDecoration(item->ID(), reward.amount);
        return true;
    }
    if (reward.type != RewardType::Harvestable) return false;
    switch (item->DataType()) {
        case FarmObjectDataType::Tree:
            inventory.AddTree(item->ID(), reward.amount);
            return true;
        case FarmObjectDataType::Flower:
            inventory.AddFlower(item->ID(), reward.amount);
            return true;
        case FarmObjectDataType::Harvestable:
            inventory.AddCrops(item->ID(), reward.amount);
            return true;
        default:
            return false;
    }
}

void NewRewardUI::ShowReward() {
    if (!_rewards || _indexReward >= static_cast<int32_t>(_rewards->farmobjectRewards.size())) return;
    const FarmObjectReward& reward = _rewards->farmobjectRewards[static_cast<size_t>(_indexReward)];
    for (auto* group :
         {&FurnitureContainer, &CropContainer, &FlowerContainer, &TreeContainer, &CoinsContainer})
        if (*group) (*group)->SetActive(false);
    if (PlaceButton) PlaceButton->SetActive(false);

    auto show = [](const engine::Ref<engine::GameObject>& group) {
        if (group) group->SetActive(true);
    };
    const FarmObjectData* item = reward.farmObject.get().get();
    bool placeable = false;
    if (reward.type == RewardType::Furniture) {
        if (rewardTitleText) rewardTitleText->SetText(RandomTitle(FurnitureTitleKeys()));
        show(FurnitureContainer);
        ShowPicture(reward, FurnitureImage);
        placeable = true;
    } else if (reward.type == RewardType::Harvestable) {
        if (rewardTitleText) rewardTitleText->SetText(RandomTitle(CropTitleKeys()));
        const FarmObjectDataType kind = item ? item->DataType() : FarmObjectDataType::FarmObject;
        if (kind == FarmObjectDataType::Tree) {
            show(TreeContainer);
            ShowPicture(reward, TreeImage);
        } else if (kind == FarmObjectDataType::Flower) {
            show(FlowerContainer);
            ShowPicture(reward, FlowerImage);
        } else if (kind == FarmObjectDataType::Harvestable) {
            show(CropContainer);
            ShowPicture(reward, CropImage);
        }
        placeable = true;
    } else {
        engine::Debug::LogError("Reward type not handled, reward type: " + RewardTypeName(reward.type));
    }
    if (!credited_[static_cast<size_t>(_indexReward)]) {
        Credit(reward);
        credited_[static_cast<size_t>(_indexReward)] = true;
    }
    if (placeable && PlaceButton && SunnyAcreTutorial::IsCompletedFirstMailboxDialog())
        PlaceButton->SetActive(true);
    InventoryDataController::Instance()->Sync();
    if (myAnimator) myAnimator->SetTrigger(TRIGGER_REWARD);
    _state = RewardUIState::IntroReward;
}

void NewRewardUI::HandleFinishIntroRewardAnimation() {
    if (_state == RewardUIState::IntroReward) _state = RewardUIState::LoopReward;
}

bool NewRewardUI::ShowNextReward() {
    if (!_rewards || _indexReward + 1 >= static_cast<int32_t>(_rewards->farmobjectRewards.size()))
        return false;
    ++_indexReward;
    ShowReward();
    return true;
}

void NewRewardUI::Exit(RewardUICloseType type) {
    _closeType = type;
    if (myAnimator) myAnimator->SetTrigger(TRIGGER_EXIT);
    _state = RewardUIState::ExitUI;
}

void NewRewardUI::PlaceReward() {
    if (_state != RewardUIState::LoopReward) return;
    if (ShowNextReward()) return;
    const auto& reward = _rewards->farmobjectRewards[static_cast<size_t>(_indexReward)];
    RewardUICloseType type = _closeType;
    if (reward.type == RewardType::Harvestable) type = RewardUICloseType::ShowCropInventory;
    if (reward.type == RewardType::Furniture) type = RewardUICloseType::ShowFurniInventory;
    Exit(type);
}

void NewRewardUI::CloseReward() {
    if (_state != RewardUIState::LoopReward) return;
    if (ShowNextReward()) return;
    Exit(RewardUICloseType::Close);
}

void NewRewardUI::HandleFinishOutAnimation() {
    MenuController* menus = MenuController::Instance();
    menus->GoBack(0.0f);
    if (_closeType == RewardUICloseType::Close) return;
    auto* inventory = dynamic_cast<InventoryUI*>(menus->GetWindowByID(InventoryUI::kWindowId));
    if (inventory == nullptr) return;
    inventory->OpenInventoryAndConfig(_closeType == RewardUICloseType::ShowFurniInventory
                                          ? InventoryFilter::Decorations
                                          : InventoryFilter::Crops);
}

void NewRewardUI::OnFinishHiding() {
    if (_rewards) {
        // Items the player never got to see are still theirs.
        bool credited = false;
        for (size_t i = 0; i < _rewards->farmobjectRewards.size(); ++i) {
            if (credited_[i]) continue;
            credited_[i] = true;
            credited = Credit(_rewards->farmobjectRewards[i]) || credited;
        }
        if (credited) InventoryDataController::Instance()->Sync();
        GiveCurrencyRewards();
        for (auto& reward : _rewards->farmobjectRewards) reward.Release();
        _rewards.reset();
        credited_.clear();
    }
    _state = RewardUIState::None;
}

void NewRewardUI::GiveCurrencyRewards() {
    if (!_rewards) return;
    const int32_t coins = _rewards->coinsReward;
    if (coins >= 1) {
        const int32_t n = std::min(coins, ParticleManager::MAX_PARTICLES);
        struct Payout {
            int32_t n = 0;
            int32_t share = 0;
            int32_t left = 0;
            int32_t arrived = 0;
        };
        auto payout = std::make_shared<Payout>(Payout{n, coins / n, coins, 0});
        auto arrive = [payout] {
            ++payout->arrived;
            int32_t amount = payout->share;
            if (payout->arrived >= payout->n) amount = payout->left;
            payout->left -= amount;
            if (amount != 0) CurrencyManager::Instance()->UpdateCoins(amount);
            if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayAddCoinsFeedback();
        };
        ParticleManager* particles = ParticleManager::instance();
        engine::Camera* camera = engine::Camera::main();
        if (particles != nullptr) {
            const engine::Vector3 from =
                camera ? camera->ViewportToWorldPoint({0.5f, 0.5f, 0.0f}) : engine::Vector3{};
            particles->SpawnBunchOfUIParticles(n, PoolKeys::UICoinParticleKey, from, {},
                                               engine::Delegate<void()>(arrive));
        } else {
            // Nothing to fly with: the coins are paid at once, never lost.
            for (int32_t i = 0; i < n; ++i) arrive();
        }
    }
    if (_rewards->gemsReward >= 1) CurrencyManager::Instance()->UpdateGems(_rewards->gemsReward);
}

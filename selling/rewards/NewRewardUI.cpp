/*
 * Runs a reward window from bundle to payout. SetRewards must come before the window shows: it
 * stores the bundle and enters it in PayoutLedger. Animation events and buttons then drive the
 * steps: OnStartShowing starts the intro, its end event calls ShowReward, which credits the item
 * on show, and a button press moves to the next item or to Exit. The end of the exit animation
 * leaves the window, and OnFinishHiding credits unseen items, pays the currency and drops the
 * bundle. _state makes the buttons work only in LoopReward, and _indexReward is the item on show.
 */
#include "selling/rewards/NewRewardUI.h"

#include <algorithm>
#include <memory>

#include "core/records/HarvestableData.h"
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
#include "presentation/localisation/Localization.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/SunnyAcreTutorial.h"
#include "selling/rewards/ParticlePayout.h"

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

// Fills the given list from its file only while it is empty, so keys set beforehand win and the
// file is not read again once it gave keys. A missing file leaves the list empty, and the next
// call tries again.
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
    // A second bundle before the first has hidden (a purchase during the intro): the first was
    // paid for or claimed too, so it is credited now rather than dropped.
    if (_rewards) {
        // Settle pays only what the ledger entry still holds, so items already credited while on
        // show are not added twice. It needs owedId_, which Drop clears.
        PayoutLedger::Settle(owedId_);
        Drop();
    }
    _rewards = std::move(rewards);
    owedId_ = PayoutLedger::Owe(Owing(*_rewards, &owedItem_));
    if (backgroundImage) backgroundImage->SetColor(showOpaqueBackground ? opaqueColor : lowerAlphaColor);
}

// Skips a reward with no item, no amount or a type it doesn't map, and takes negative coins or
// gems as 0. The index list keeps one entry for each reward, even a skipped one, so positions on
// screen still match. A decoration, a reward without an item and a tree give two owed items and
// the list 0, -1, 1.
OwedPayout NewRewardUI::Owing(const RewardsData& rewards, std::vector<int32_t>* itemIndex) {
    OwedPayout owed;
    owed.coins = std::max(0, rewards.coinsReward);
    owed.gems = std::max(0, rewards.gemsReward);
    if (itemIndex != nullptr) itemIndex->clear();
    for (const FarmObjectReward& reward : rewards.farmobjectRewards) {
        const FarmObjectData* item = reward.farmObject.get().get();
        std::optional<OwedItemKind> kind;
        if (item != nullptr && reward.type == RewardType::Furniture) {
            kind = OwedItemKind::Decoration;
        } else if (item != nullptr && reward.type == RewardType::Harvestable) {
            switch (item->DataType()) {
                case FarmObjectDataType::Tree:
                    kind = OwedItemKind::Tree;
                    break;
                case FarmObjectDataType::Flower:
                    kind = OwedItemKind::Flower;
                    break;
                case FarmObjectDataType::Harvestable:
                    kind = OwedItemKind::Crop;
                    break;
                default:
                    break;
            }
        }
        if (!kind || reward.amount <= 0) {
            if (itemIndex != nullptr) itemIndex->push_back(-1);
            continue;
        }
        if (itemIndex != nullptr) itemIndex->push_back(static_cast<int32_t>(owed.items.size()));
        owed.items.push_back(OwedItem{static_cast<int32_t>(*kind), item->ID(), reward.amount});
    }
    return owed;
}

void NewRewardUI::CreditWithoutWindow(const RewardsData& rewards) {
    engine::Debug::LogWarning("NewRewardUI: no reward window; the bundle is credited at once");
    PayoutLedger::Settle(PayoutLedger::Owe(Owing(rewards)));
}

// Pays nothing itself: call it only after the debt was settled or handed to a payout that holds
// its own copy of the id.
void NewRewardUI::Drop() {
    if (_rewards)
        for (auto& reward : _rewards->farmobjectRewards) reward.Release();
    _rewards.reset();
    owedId_.clear();
    owedItem_.clear();
}

void NewRewardUI::Initialize() {
    MenuWindow::Initialize();
    OnStartShowingEvent += engine::Delegate<void()>::Bind<&NewRewardUI::OnStartShowing>(this);
    OnStartHidingEvent += engine::Delegate<void()>::Bind<&NewRewardUI::OnStartHiding>(this);
    OnFinishHidingEvent += engine::Delegate<void()>::Bind<&NewRewardUI::OnFinishHiding>(this);
}

void NewRewardUI::OnStartShowing() {
    _indexReward = 0;
    // With no item, ShowReward would return at once and LoopReward would never be reached, leaving
    // both buttons dead, so the window goes straight to its exit.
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
    // The index is copied when the request is made. If item 0's sprite arrives while item 1 is on
    // show, 0 differs from 1 and the late picture is ignored; the same goes once the bundle was
    // dropped.
    const int32_t index = _indexReward;
    reward.WhenSpriteLoaded([self, image, index](std::shared_ptr<engine::Sprite> sprite) {
        if (self && image && self->_rewards && self->_indexReward == index)
            image->SetSprite(std::move(sprite));
    });
}

// May run twice for one item, once on show and once on hiding: the first call brings the owed
// amount to 0, so the second adds nothing. `index` counts the rewards; owedItem_ turns it into a
// place among the owed items.
void NewRewardUI::Credit(size_t index) {
    if (index >= owedItem_.size() || owedItem_[index] < 0) return;
    PayoutLedger::PayItem(owedId_, static_cast<size_t>(owedItem_[index]));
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
    // What the player receives, in their language: "Carrot x2".
    if (rewardDescriptionText) {
        std::string description;
        if (placeable && item != nullptr) {
            description = item->DisplayName();
            description.append(" x").append(std::to_string(reward.amount));
        }
        rewardDescriptionText->SetText(description);
    }
    // Credited before the reveal animation plays, so a window closed midway leaves the item with
    // the player.
    Credit(static_cast<size_t>(_indexReward));
    if (placeable && PlaceButton && SunnyAcreTutorial::IsCompletedFirstMailboxDialog())
        PlaceButton->SetActive(true);
    InventoryDataController::Instance()->Sync();
    if (myAnimator) myAnimator->SetTrigger(TRIGGER_REWARD);
    // Back to IntroReward: the buttons stay dead until HandleFinishIntroRewardAnimation moves on
    // to LoopReward, so a quick second press can't skip an item.
    _state = RewardUIState::IntroReward;
}

// The check keeps a late event from pulling the window out of ExitUI, which would make the buttons
// work again during the exit.
void NewRewardUI::HandleFinishIntroRewardAnimation() {
    if (_state == RewardUIState::IntroReward) _state = RewardUIState::LoopReward;
}

bool NewRewardUI::ShowNextReward() {
    // Tests the next index before moving: with 3 items and _indexReward 2, 3 >= 3 returns false
    // and the index stays on the last item, which PlaceReward then reads.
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

// While items remain, this button just advances, as CloseReward does. The last item decides which
// inventory opens: for a tree after a decoration, it is the crop inventory.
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

// Exit has fixed _closeType by now. A type other than Close and ShowFurniInventory opens the crops
// filter. A missing inventory window just leaves the player where GoBack led.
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

// The order matters: items and currency need the bundle and owedId_, and Drop clears both.
void NewRewardUI::OnFinishHiding() {
    if (_rewards) {
        // Items the player never got to see are still theirs.
        for (size_t i = 0; i < _rewards->farmobjectRewards.size(); ++i) Credit(i);
        GiveCurrencyRewards();
        Drop();
    }
    _state = RewardUIState::None;
}

void NewRewardUI::GiveCurrencyRewards() {
    if (!_rewards) return;
    // A copy, because OnFinishHiding calls Drop right after and clears owedId_ while coins may
    // still be flying. The callbacks capture this copy and not the window, so they work after it
    // is gone.
    const std::string id = owedId_;
    if (_rewards->coinsReward >= 1) {
        // The amount comes from the ledger, not the bundle: if the debt was settled meanwhile, say
        // by a pause, Owed gives 0 coins, the payout starts out settled and Launch does nothing.
        auto payout = std::make_shared<ParticlePayout>(
            PayoutLedger::Owed(id).coins, PoolKeys::UICoinParticleKey,
            [id](int32_t n) { PayoutLedger::PayCoins(id, n); },
            [] {
                if (CurrencyUI* counters = CurrencyUI::instance()) counters->PlayAddCoinsFeedback();
            });
        engine::Camera* camera = engine::Camera::main();
        ParticlePayout::Launch(payout,
                               camera ? camera->ViewportToWorldPoint({0.5f, 0.5f, 0.0f}) : engine::Vector3{});
    }
    if (_rewards->gemsReward >= 1) PayoutLedger::PayGems(id, _rewards->gemsReward);
}

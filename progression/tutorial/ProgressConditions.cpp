/*
 * Answers tutorial conditions about the camera, completed steps, cleaned dirt, unlocked features
 * and areas, the mailbox and the sale box. Most results are read afresh from the object that owns
 * the value, and an event prompts the new reading; the dirt condition instead keeps the count its
 * event delivered. Events with an argument go through an adapter that calls HandleWatchedEvent,
 * while the others take WatchedEventHandler directly. Handlers are bound to the condition itself,
 * so each subscription needs its matching removal.
 */
#include "progression/tutorial/ProgressConditions.h"

#include "core/util/StringExtentions.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "farm/areas/TilemapUnlockableBlock.h"
#include "farm/camera/MoveCameraController.h"
#include "presentation/windows/MenuController.h"
#include "progression/levels/LevelUnlockableManager.h"
#include "progression/tutorial/TutorialDirtController.h"
#include "selling/rewards/MailboxController.h"
#include "selling/salebox/SaleBoxManager.h"
#include "selling/salebox/SaleBoxUI.h"

namespace {
SaleBoxUI* SaleBoxWindow() {
    TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance();
    // Null covers a missing menu controller, an unknown window and a window of another type, and
    // callers treat these alike.
    return menus != nullptr ? dynamic_cast<SaleBoxUI*>(menus->GetWindowByID(SaleBoxUI::kWindowId)) : nullptr;
}
}  // namespace

bool IsCameraPosition::_getResult() {
    MoveCameraController* camera = MoveCameraController::instance();
    return camera != nullptr && camera->CurrentPosition() == isCameraPosition;
}

void IsCameraPosition::AddListeners() {
    // The position passed by the event is not used; _getResult asks the camera for its current
    // one.
    if (MoveCameraController* camera = MoveCameraController::instance())
        camera->CameraPositionChange +=
            engine::Delegate<void(CameraPositions)>::Bind<&IsCameraPosition::OnCameraPositionChange>(this);
}

void IsCameraPosition::RemoveListeners() {
    if (MoveCameraController* camera = MoveCameraController::instance())
        camera->CameraPositionChange -=
            engine::Delegate<void(CameraPositions)>::Bind<&IsCameraPosition::OnCameraPositionChange>(this);
}

void IsCompletedTutorialStep::AddListeners() {
    if (tutorialStep) tutorialStep->OnCompleteTutorialStep += WatchedEventHandler();
}

void IsCompletedTutorialStep::RemoveListeners() {
    if (tutorialStep) tutorialStep->OnCompleteTutorialStep -= WatchedEventHandler();
}

void IsDirtCleaned::OnDirtCleaned(int32_t count) {
    // Stored before re-evaluating, because _getResult compares this field. The delivered count
    // replaces the old one and is not added to it: events with 1, 2 and 3 leave 3, not 6.
    currentCount = count;
    HandleWatchedEvent();
}

void IsDirtCleaned::AddListeners() {
    // The event is static, so subscribing needs no controller instance. It can also outlive this
    // condition, which makes the removal below essential.
    TutorialDirtController::OnDirtCleaned +=
        engine::Delegate<void(int32_t)>::Bind<&IsDirtCleaned::OnDirtCleaned>(this);
}

void IsDirtCleaned::RemoveListeners() {
    TutorialDirtController::OnDirtCleaned -=
        engine::Delegate<void(int32_t)>::Bind<&IsDirtCleaned::OnDirtCleaned>(this);
}

bool IsUnlockedFeature::_getResult() {
    LevelUnlockableManager* levels = LevelUnlockableManager::Instance();
    // The checks run left to right, so an unset feature or a missing manager gives false before
    // ID() is called.
    return feature && levels != nullptr && levels->IsFeatureUnlocked(feature->ID());
}

void IsUnlockedFeature::AddListeners() {
    // Subscribing requires the manager to exist, whereas reading and removal both accept a missing
    // one.
    LevelUnlockableManager::Instance()->OnFinishUnlockingItems += WatchedEventHandler();
}

void IsUnlockedFeature::RemoveListeners() {
    if (LevelUnlockableManager* levels = LevelUnlockableManager::Instance())
        levels->OnFinishUnlockingItems -= WatchedEventHandler();
}

bool IsUnlockableAreaState_Condition::_getResult() {
    auto& blocks = TilemapUnlockableBlock::UnlocabkeBlocksDictionary();
    // Uses find so that an unknown id adds no entry to the shared dictionary. An id without a live
    // block gives false whatever targetState is.
    auto it = blocks.find(targetBlockId);
    return it != blocks.end() && it->second && it->second->State() == targetState;
}

void IsUnlockableAreaState_Condition::AddListeners() {
    // One static event serves all blocks and the adapter ignores which one changed, so another
    // block's change just re-reads targetBlockId.
    TilemapUnlockableBlock::OnUpdateUnlockableBlockState +=
        engine::Delegate<void(TilemapUnlockableBlock*)>::Bind<&IsUnlockableAreaState_Condition::OnBlockState>(
            this);
}

void IsUnlockableAreaState_Condition::RemoveListeners() {
    TilemapUnlockableBlock::OnUpdateUnlockableBlockState -=
        engine::Delegate<void(TilemapUnlockableBlock*)>::Bind<&IsUnlockableAreaState_Condition::OnBlockState>(
            this);
}

void IsTheFarmNamed_Condition::AddListeners() {
    // Logged before the throw, so the log names the node whose subscription ended in the
    // exception.
    engine::Debug::Log(StringExtentions::SetColor("Add Listeners to: " + name(), Colors::cyan), this);
    throw engine::NotImplementedException("IsTheFarmNamed_Condition has nothing to listen to");
}

void IsTheFarmNamed_Condition::RemoveListeners() {
    throw engine::NotImplementedException("IsTheFarmNamed_Condition has nothing to listen to");
}

// The count is static and can be read without a mailbox instance; only the event needs one.
int32_t HasReachedXClaimedMailbox::Count() { return MailboxController::ClaimedTimes(); }

void HasReachedXClaimedMailbox::AddListeners() {
    if (MailboxController* mailbox = MailboxController::Instance())
        mailbox->OnClaimReward += WatchedEventHandler();
}

void HasReachedXClaimedMailbox::RemoveListeners() {
    if (MailboxController* mailbox = MailboxController::Instance())
        mailbox->OnClaimReward -= WatchedEventHandler();
}

int32_t HaveReachedSentXSaleBox::Count() {
    SaleBoxManager* box = SaleBoxManager::instance();
    // Without a manager the box counts as never used, so a positive target stays unmet.
    return box != nullptr ? box->usedTimes() : 0;
}

void HaveReachedSentXSaleBox::AddListeners() {
    if (SaleBoxManager* box = SaleBoxManager::instance()) {
        // Departure and arrival each prompt a new reading of usedTimes(), and both handlers must
        // be detached again.
        box->BoxLeft += WatchedEventHandler();
        box->BoxArrived += WatchedEventHandler();
    }
}

void HaveReachedSentXSaleBox::RemoveListeners() {
    if (SaleBoxManager* box = SaleBoxManager::instance()) {
        box->BoxLeft -= WatchedEventHandler();
        box->BoxArrived -= WatchedEventHandler();
    }
}

bool HaveReachedOnSaleXItems::_getResult() {
    TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance();
    // Visibility is tested before the count, so a hidden window gives false even when
    // reachedOnSaleItems is 0.
    if (menus == nullptr || !menus->IsWindowShowing(SaleBoxUI::kWindowId)) return false;
    SaleBoxUI* window = SaleBoxWindow();
    return window != nullptr && window->onSaleProductsCount() >= reachedOnSaleItems;
}

void HaveReachedOnSaleXItems::AddListeners() {
    // Visibility is not tested here: the handler is attached to a hidden window too, and
    // _getResult decides at each reading.
    if (SaleBoxUI* window = SaleBoxWindow()) window->OnUpdateOnSaleItems += WatchedEventHandler();
}

void HaveReachedOnSaleXItems::RemoveListeners() {
    if (SaleBoxUI* window = SaleBoxWindow()) window->OnUpdateOnSaleItems -= WatchedEventHandler();
}

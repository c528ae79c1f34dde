/*
 * Free functions that pass requests from farm objects on to the window controller, the camera
 * controller and the effect pools. Each looks up what it needs at the time of the call and keeps
 * nothing between calls, so a missing controller or pool turns the call into a no-op. Making an
 * effect and playing it are separate steps: PlayEffect accepts the null that SpawnRemoveFeedback
 * can return.
 */
#include "farm/objects/FarmObjectWindows.h"

#include "core/records/FarmObjectData.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/Debug.h"
#include "engine/runtime/GameObject.h"
#include "farm/camera/MoveCameraController.h"
#include "farm/menus/RearrangeUI.h"
#include "presentation/pools/FeedbacksKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"

namespace FarmObjectWindows {

void ShowRearrange(engine::Vector3 anchor, std::shared_ptr<FarmObjectData> definition,
                   bool hideOtherWindows) {
    TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance();
    if (menus == nullptr) return;
    auto* window = dynamic_cast<RearrangeUI*>(menus->GetWindowByID("Rearrange"));
    // The anchor and definition go in before ShowWindow, so the window already holds them when
    // asked to show. If the cast gives null, the show request is still sent.
    if (window != nullptr) {
        window->SetShowPosition(anchor);
        window->SetData(std::move(definition));
    }
    menus->ShowWindow("Rearrange", hideOtherWindows);
}

void FocusIfNotVisible(engine::Vector3 target, float up, float right, float down, float left) {
    if (MoveCameraController* camera = MoveCameraController::instance())
        camera->FocusIfNotVisible(target, up, right, down, left, false, false);
}

void GoBack() {
    if (TesseraFramework::MenuController* menus = TesseraFramework::MenuController::Instance())
        menus->GoBack();
}

engine::GameObject* SpawnRemoveFeedback(engine::Vector3 position) {
    PoolManager* pools = PoolManager::Instance();
    // Contains is tested before the pool is indexed, so an unregistered key ends in a warning and
    // null.
    if (pools == nullptr || !pools->Pools.Contains(FeedbacksKeys::RemoveFurniFeedback)) {
        engine::Debug::LogWarning("No pool " + std::string(FeedbacksKeys::RemoveFurniFeedback) +
                                  " for the removal effect");
        return nullptr;
    }
    return pools->Pools[FeedbacksKeys::RemoveFurniFeedback].Spawn(position, engine::Quaternion::identity);
}

void PlayEffect(engine::GameObject* effect, engine::Vector3 position) {
    if (effect == nullptr) return;
    if (auto* player = effect->GetComponentInChildren<engine::anim::FeedbackPlayer>(true))
        player->PlayFeedbacks(position);
}

}  // namespace FarmObjectWindows

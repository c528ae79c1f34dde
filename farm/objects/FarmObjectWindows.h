#pragma once

#include <memory>

#include "engine/base/Vector3.h"

class FarmObjectData;
namespace engine {
class GameObject;
}

// The windows the farm objects open over themselves, in one place: the edit window
// "Rearrange" anchored at a world point with the object's definition, and the camera bringing
// a point into view.
namespace FarmObjectWindows {

// Anchors "Rearrange" at the point, hands it the definition and shows it.
void ShowRearrange(engine::Vector3 anchor, std::shared_ptr<FarmObjectData> definition, bool hideOtherWindows);
// Brings the point into view with those margins, without centring; nothing without a camera
// controller.
void FocusIfNotVisible(engine::Vector3 target, float up, float right, float down, float left);
// Goes back one window when a window controller exists.
void GoBack();
// The removal puff: an effect from the pool "RemoveFurniFeedback" at the point, unrotated; null
// when that pool is not registered.
engine::GameObject* SpawnRemoveFeedback(engine::Vector3 position);
// Plays the first feedback sequence on the object or under it.
void PlayEffect(engine::GameObject* effect, engine::Vector3 position);

}  // namespace FarmObjectWindows

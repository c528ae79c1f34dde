#pragma once

#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"

// Fixed spots the avatar could stand on, with a random pick.
class AvatarPositions : public engine::MonoBehaviour {
public:
    static AvatarPositions* instance();

    std::vector<engine::Ref<engine::Transform>> possibleAvatarLocations;

    // A uniformly drawn spot; null when there is none.
    engine::Transform* GetRandomLocation() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

#pragma once

#include <utility>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"

// The shop's geometry: its places, the queue line in front of it, the door and the street point
// customers come from and leave to. One per scene.
class CustomerLocations : public engine::MonoBehaviour {
public:
    static CustomerLocations* instance();

    std::vector<engine::Ref<engine::Transform>> randomLocations;
    engine::Ref<engine::Transform> queueLocation;
    engine::Ref<engine::Transform> retireLocation;
    engine::Ref<engine::Transform> entranceLocation;
    float randomLocationRadius = 0.0f;
    engine::Vector2 queuePositionDifference{};
    // Each place and whether it is taken, in the order of randomLocations.
    std::vector<std::pair<engine::Ref<engine::Transform>, bool>> availableLocations;

    // Slot 0 is the queue head; each further slot is one offset on.
    engine::Vector3 GetQueueLocation(int index) const;
    // The first free place, now taken; null (and a warning) when every place is taken.
    engine::Transform* GetAvailableLocation();
    // Anything that is not one of the places is ignored.
    void ReturnAvailablePlace(engine::Transform* place);
    int FreePlaces() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

/*
 * Hands out the shop places and computes the queue slots. Awake publishes the component and builds
 * the list of places, all free; a claim through GetAvailableLocation lasts until
 * ReturnAvailablePlace gets the same transform back.
 */
#include "selling/customers/CustomerLocations.h"

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"

namespace {

engine::Ref<CustomerLocations>& Shared() {
    static engine::Ref<CustomerLocations> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<CustomerLocations>(), [] { Shared().reset(); }};

}  // namespace

CustomerLocations* CustomerLocations::instance() { return Shared().get(); }

void CustomerLocations::Awake() {
    Shared() = this;
    availableLocations.clear();
    for (const auto& place : randomLocations) availableLocations.emplace_back(place, false);
}

void CustomerLocations::OnDestroy() {
    // Another component may have published itself since; its entry must survive this one's end.
    if (Shared().get() == this) Shared().reset();
}

// With the head at (10, 4) and an offset of (-1.5, 0), slot 2 lies at (7, 4). The z is set to 0
// whatever the head's is.
engine::Vector3 CustomerLocations::GetQueueLocation(int index) const {
    const engine::Vector3 head = queueLocation ? queueLocation->position() : engine::Vector3{};
    const float i = static_cast<float>(index);
    return {head.x + i * queuePositionDifference.x, head.y + i * queuePositionDifference.y, 0.0f};
}

engine::Transform* CustomerLocations::GetAvailableLocation() {
    for (auto& [place, taken] : availableLocations) {
        // Places whose transform is gone are passed over and, as in FreePlaces, never count as
        // free.
        if (taken || !place) continue;
        taken = true;
        return place.get();
    }
    engine::Debug::LogWarning("CustomerLocations: every shop place is taken", this);
    return nullptr;
}

void CustomerLocations::ReturnAvailablePlace(engine::Transform* place) {
    if (place == nullptr) return;
    for (auto& [known, taken] : availableLocations)
        if (known.get() == place) taken = false;
}

int CustomerLocations::FreePlaces() const {
    int free = 0;
    for (const auto& [place, taken] : availableLocations)
        if (place && !taken) ++free;
    return free;
}

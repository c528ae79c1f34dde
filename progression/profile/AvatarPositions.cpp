/*
 * Gives access to the most recently woken AvatarPositions and draws one of its spots at random.
 */
#include "progression/profile/AvatarPositions.h"

#include "core/util/KXTRandom.h"
#include "engine/base/ResetRegistry.h"

namespace {
engine::Ref<AvatarPositions>& Current() {
    static engine::Ref<AvatarPositions> current;
    return current;
}
const engine::AutoReset kReset{engine::QualifiedTypeName<AvatarPositions>(), [] { Current() = {}; }};
}  // namespace

AvatarPositions* AvatarPositions::instance() { return Current().get(); }

void AvatarPositions::Awake() { Current() = this; }

void AvatarPositions::OnDestroy() {
    // Clears the reference only if it is still this object's, since a newer instance may have
    // woken before this one was destroyed.
    if (Current().get() == this) Current() = {};
}

engine::Transform* AvatarPositions::GetRandomLocation() const {
    if (possibleAvatarLocations.empty()) return nullptr;
    // The upper bound is exclusive: 3 spots give an index from 0 to 2.
    const int32_t index =
        kxt::KXTRandom::GetIntValue(0, static_cast<int32_t>(possibleAvatarLocations.size()));
    return possibleAvatarLocations[static_cast<size_t>(index)].get();
}

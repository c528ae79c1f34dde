#include "engine/render/SortingGroup.h"

#include "engine/base/Debug.h"
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {
int active = 0;
}

int SortingGroup::activeCount() { return active; }
void SortingGroup::OnEnable() { ++active; }
void SortingGroup::OnDisable() { --active; }

std::string SortingGroup::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }

void SortingGroup::SetSortingLayerName(std::string_view name) {
    if (SortingLayer::IDToName(SortingLayer::NameToID(name)) != name)
        Debug::LogWarning("SortingGroup: there is no sorting layer \"" + std::string(name) + "\"", this);
    sortingLayerID_ = SortingLayer::NameToID(name);
}

}  // namespace engine

/*
 * Keeps two process-wide counters beside each group's own layer and order: how many groups are
 * enabled, and a stamp that enabling, disabling and both setters raise. The setters raise it even
 * when the value stays the same.
 */
#include "engine/render/SortingGroup.h"

#include "engine/base/Debug.h"
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {
int active = 0;
uint64_t stamp = 0;
}  // namespace

int SortingGroup::activeCount() { return active; }
uint64_t SortingGroup::changeStamp() { return stamp; }
void SortingGroup::OnEnable() {
    ++active;
    ++stamp;
}
void SortingGroup::OnDisable() {
    --active;
    ++stamp;
}

void SortingGroup::SetSortingLayerID(int id) {
    sortingLayerID_ = id;
    ++stamp;
}

void SortingGroup::SetSortingOrder(int order) {
    sortingOrder_ = order;
    ++stamp;
}

std::string SortingGroup::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }

void SortingGroup::SetSortingLayerName(std::string_view name) {
    // An unknown name resolves to id 0, whose name differs from the one asked for; the group still
    // moves to layer 0.
    if (SortingLayer::IDToName(SortingLayer::NameToID(name)) != name)
        Debug::LogWarning("SortingGroup: there is no sorting layer \"" + std::string(name) + "\"", this);
    SetSortingLayerID(SortingLayer::NameToID(name));
}

}  // namespace engine

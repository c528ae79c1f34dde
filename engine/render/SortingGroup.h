#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime/MonoBehaviour.h"

// Draws every renderer below it as one unit: the group takes its place in the drawing order by
// its own layer, order and distance, and the renderers inside sort among themselves. The
// nearest enabled group above a renderer is the one that counts.
namespace engine {

class SortingGroup : public MonoBehaviour {
public:
    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id);
    std::string sortingLayerName() const;
    void SetSortingLayerName(std::string_view name);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    // Enabled groups on active objects; with none the drawing sort skips the group look-up.
    static int activeCount();
    // Counts changes of any group (enabled, disabled, layer, order), so the drawing stage knows
    // to look up its renderers' groups again.
    static uint64_t changeStamp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace engine

/*
 * Keeps the list of enabled renderers and, beside it, a list of draw records, with one index per
 * renderer valid in both. OnEnable appends to both lists and OnDisable removes from both, so they
 * stay the same length and order. Setters of drawn state go through MarkChanged, which flags the
 * record at that index as stale.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Debug.h"
#include "engine/render/DrawRecord.h"
#include "engine/render/Graphics.h"
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> r;
    return r;
}
}  // namespace

std::vector<DrawRecord>& DrawRecords() {
    static auto* records = new std::vector<DrawRecord>();  // never freed, as objects may outlive statics
    return *records;
}

const std::vector<Renderer*>& Renderer::ActiveRenderers() { return Registry(); }

// Does nothing while not enabled, since there is no record to flag then.
void Renderer::MarkChanged() {
    if (registryIndex_ >= 0) DrawRecords()[static_cast<size_t>(registryIndex_)].stale = true;
}

void Renderer::OnEnable() {
    Graphics::EnsureFrameStage();
    // A second call must not add the renderer twice, as only one index is kept.
    if (registryIndex_ >= 0) return;
    static uint64_t nextSequence = 0;
    enableSequence_ = ++nextSequence;
    registryIndex_ = static_cast<int>(Registry().size());
    Registry().push_back(this);
    DrawRecord& record = DrawRecords().emplace_back();
    record.renderer = this;
    record.sequence = enableSequence_;
}

void Renderer::OnDisable() {
    if (registryIndex_ < 0) return;
    auto& r = Registry();
    // Swap with the last: the drawing order's last tie-break is the enabling sequence, not the
    // place in this list, so thousands of objects can come and go cheaply.
    const auto at = static_cast<size_t>(registryIndex_);
    // With entries A, B, C, disabling A gives C, B, and C's index becomes 0.
    r[at] = r.back();
    r[at]->registryIndex_ = registryIndex_;
    r.pop_back();
    auto& records = DrawRecords();
    records[at] = records.back();
    records.pop_back();
    // Must come last: when this renderer is itself the last entry, the swap above has just written
    // its old index back.
    registryIndex_ = -1;
}

bool Renderer::isVisible() const {
    if (registryIndex_ < 0) return false;
    const uint64_t frame = DrawRecords()[static_cast<size_t>(registryIndex_)].visibleFrame;
    // Frame 0 means not drawn yet, so it does not match a count that is still 0.
    return frame != 0 && frame == Graphics::framesRendered();
}

void Renderer::SetSortingLayerID(int id) {
    if (!SortingLayer::IsValid(id)) {
        Debug::LogWarning("Renderer: there is no sorting layer with id " + std::to_string(id), this);
        id = 0;
    }
    sortingLayerID_ = id;
    MarkChanged();
}

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }

void Renderer::SetSortingLayerName(std::string_view name) {
    // The name is turned into an id and back; a different result means that no layer has this
    // name.
    if (SortingLayer::IDToName(SortingLayer::NameToID(name)) != name) {
        Debug::LogWarning("Renderer: there is no sorting layer \"" + std::string(name) + "\"", this);
    }
    sortingLayerID_ = SortingLayer::NameToID(name);
    MarkChanged();
}

std::shared_ptr<Material> Renderer::material() {
    // Later calls return the same copy until SetSharedMaterial clears the flag.
    if (!ownMaterial_) {
        sharedMaterial_ =
            sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
        ownMaterial_ = true;
        MarkChanged();
    }
    return sharedMaterial_;
}

}  // namespace engine

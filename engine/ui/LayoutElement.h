/*
 * Stores fixed layout sizes, an ignore flag and a priority that the layout passes read through two
 * interfaces; the setters only store, so a change shows once a later pass reads it.
 */
#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/ui/LayoutInterfaces.h"

// Overrides the layout sizes of its object (a negative value leaves that size to the others),
// or takes it out of its group's layout.
namespace engine::ui {

class LayoutElement : public MonoBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float v) { minWidth_ = v; }
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float v) { minHeight_ = v; }
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; }
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; }
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; }
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; }
    int layoutPriority() const override { return priority_; }
    void SetLayoutPriority(int v) { priority_ = v; }

private:
    bool ignoreLayout_ = false;
    // Each size starts at -1, so a freshly added element changes nothing until one is set.
    float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    // One above the interface's default of 0, so a size set here beats a layout group's on the
    // same object: 200 here wins over the group's 340, while -1 lets the 340 through.
    int priority_ = 1;
};

}  // namespace engine::ui

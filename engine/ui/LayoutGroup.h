/*
 * Declares the groups that measure their children and then arrange them. The base class keeps the
 * child list and the totals per axis, and the derived classes fill the totals in the input calls
 * and place children in the SetLayout calls. For each axis the input call goes before the
 * SetLayout call, and the horizontal pair before the vertical one, because the child list is
 * collected there. The property setters only store their value, which counts from the next layout
 * pass.
 */
#pragma once

#include <vector>

#include "engine/base/Vector2.h"
#include "engine/render/RenderBackend.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/ui/LayoutInterfaces.h"

// Arranges the active children of its rectangle (those not ignoring layout): in a row, in a
// column, or in a grid. Groups also report their own layout sizes, so groups nest and content
// size fitters can grow to fit them.
namespace engine::ui {

class RectTransform;

// Space kept free inside each edge of a group, in whole units. The two sums are what an axis loses
// in total: left 10 and right 20 take 30 from the width.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Acts in both directions: as an element it reports sizes to its parent, as a controller it
// arranges its children. It keeps the default priority 0, so a LayoutElement on the same object
// normally overrides its sizes.
class LayoutGroup : public MonoBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

    // Only collects the children. An override has to call it before using rectChildren() and then
    // set the totals for axis 0.
    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    RectTransform* rectTransform() const;
    // Refers to the live list, which the next horizontal input call clears; take a copy to reorder
    // it or keep it longer.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Anchors the child to the top-left and places it (and sizes it, when a size is given).
    void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;
    // Index 0 is the width and 1 the height, the same axis numbers the methods take.
    Vector2 totalMin_, totalPreferred_, totalFlexible_;
};

// Does the arithmetic for both rows and columns. The derived classes only say, through isVertical,
// which axis the children follow; the other axis is the one across the line.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    bool childForceExpandWidth() const { return forceExpandWidth_; }
    void SetChildForceExpandWidth(bool v) { forceExpandWidth_ = v; }
    bool childForceExpandHeight() const { return forceExpandHeight_; }
    void SetChildForceExpandHeight(bool v) { forceExpandHeight_ = v; }
    bool childControlWidth() const { return controlWidth_; }
    void SetChildControlWidth(bool v) { controlWidth_ = v; }
    bool childControlHeight() const { return controlHeight_; }
    void SetChildControlHeight(bool v) { controlHeight_ = v; }
    bool childScaleWidth() const { return scaleWidth_; }
    void SetChildScaleWidth(bool v) { scaleWidth_ = v; }
    bool childScaleHeight() const { return scaleHeight_; }
    void SetChildScaleHeight(bool v) { scaleHeight_ = v; }
    bool reverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v) { reverse_ = v; }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    // Lies between neighbours only, not before the first or after the last child; a negative value
    // makes them overlap.
    float spacing_ = 0;
    // With expanding and control both on, the children take up all spare room along the line, so
    // the alignment has nothing left to shift there.
    bool forceExpandWidth_ = true;
    bool forceExpandHeight_ = true;
    bool controlWidth_ = true;
    bool controlHeight_ = true;
    bool scaleWidth_ = false;
    bool scaleHeight_ = false;
    // Changes only the order of placement; the totals come out the same either way.
    bool reverse_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Gives all children one cell size and ignores the sizes they report. Only the number of rows and
// columns depends on the settings and the room.
class GridLayoutGroup : public LayoutGroup {
public:
    // The order matters: SetCellsAlongAxis works out right and bottom from the numeric values.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    // Flexible fits as many columns as the width allows; the other two fix one count to
    // constraintCount_ and derive the other from the number of children.
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 v) { cellSize_ = v; }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 v) { spacing_ = v; }
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner c) { startCorner_ = c; }
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis a) { startAxis_ = a; }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) { constraint_ = c; }
    int constraintCount() const { return constraintCount_; }
    // At least 1.
    void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    // Axis 0 only sets the sizes. Axis 1 places the cells in both directions, so both calls are
    // needed, in that order.
    void SetCellsAlongAxis(int axis);

    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine::ui

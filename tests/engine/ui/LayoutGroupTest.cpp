/*
 * Checks where layout groups put their children and when the layout runs. The tests build a panel
 * with a group and small children, trigger a layout by a forced rebuild, a canvas update or whole
 * frames, and compare the resulting rectangles. Children start at sizes unlike the expected ones
 * where the group controls them, so a layout that did not run shows up as a failure.
 */
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

using LayoutGroupTest = UiTestScene;

// Corner 0 is the lower left and corner 2 the upper right, so two of the four corners are enough
// as long as the rectangle is not rotated.
Rect WorldRect(const RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

TEST_F(LayoutGroupTest, AColumnStacksFromTheTopWithPaddingSpacingAndFlexibleSpace) {
    Image* panel = Place("Panel", canvas->transform(), 0, 0, 300, 500);
    auto* column = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetPadding({10, 10, 20, 0});
    column->SetSpacing(5);
    // Spare height has to go to the flexible row alone, not be shared among the rows.
    column->SetChildForceExpandHeight(false);
    std::vector<RectTransform*> rows;
    for (float preferred : {100.0f, 50.0f, 30.0f}) {
        auto* row = Place("Row", panel->transform(), 0, 0, 1, 1);
        auto* e = row->gameObject()->AddComponent<LayoutElement>();
        e->SetPreferredHeight(preferred);
        rows.push_back(row->rectTransform());
    }
    rows[2]->gameObject()->GetComponent<LayoutElement>()->SetFlexibleHeight(1);
    // An ignored child must add neither its height nor another gap of 5, or the sums below would
    // be off.
    Place("Ignored", panel->transform(), 0, 0, 7, 7)
        ->gameObject()
        ->AddComponent<LayoutElement>()
        ->SetIgnoreLayout(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel->rectTransform());

    // The top padding is 20, so the first row starts at 500 - 20 - 100 = 380. The second lies a
    // gap lower at 380 - 5 - 50 = 325. The width is 300 less 10 on either side.
    EXPECT_EQ(WorldRect(rows[0]), Rect(10, 380, 280, 100));
    EXPECT_EQ(WorldRect(rows[1]), Rect(10, 325, 280, 50));
    // The flexible row takes the space left: 500 - 20 - 100 - 50 - 2 * 5 = 320.
    EXPECT_EQ(WorldRect(rows[2]), Rect(10, 0, 280, 320));
    // The preferred height counts the flexible row at its preferred 30, not at the 320 it was
    // given.
    EXPECT_FLOAT_EQ(column->preferredHeight(), 20 + 100 + 50 + 30 + 10);
}

TEST_F(LayoutGroupTest, AGridFillsRowsAndAFitterGrowsToIt) {
    Image* panel = Place("Grid", canvas->transform(), 0, 0, 250, 10);
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 40});
    grid->SetSpacing({10, 5});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    auto* fitter = panel->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(Place("Cell", panel->transform(), 0, 0, 1, 1)->rectTransform());
    Canvas::ForceUpdateCanvases();

    // Five cells in two columns need three rows, which makes 130 with the two gaps. The panel
    // began 10 high, so the height comes from the fitter.
    EXPECT_FLOAT_EQ(panel->rectTransform()->rect().height, 3 * 40 + 2 * 5);
    float top = WorldRect(panel->rectTransform()).yMax();
    EXPECT_EQ(WorldRect(cells[0]), Rect(0, top - 40, 100, 40));
    EXPECT_EQ(WorldRect(cells[1]), Rect(110, top - 40, 100, 40));
    // The fifth cell opens the third row, two steps of 40 + 5 below the first: 90 + 40 = 130 from
    // the top to its lower edge.
    EXPECT_EQ(WorldRect(cells[4]), Rect(0, top - 130, 100, 40));
}

// The frame lays out only the canvases that hold a layout group or fitter: one switched on
// later, one below a nested canvas, and one on a canvas in the world are laid out by the next
// frame, and a switched-off group no longer moves its children.
TEST_F(LayoutGroupTest, EachFrameLaysOutTheCanvasesThatHoldALayoutGroup) {
    auto column = [this](Transform* parent) {
        Image* panel = Place("Column", parent, 0, 0, 100, 200);
        auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->SetChildForceExpandHeight(false);
        group->SetChildControlHeight(true);
        auto* row = Place("Row", panel->transform(), 0, 0, 1, 1);
        row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(30);
        return std::pair{group, row->rectTransform()};
    };
    Canvas* nested = MakeCanvas("Nested", 0);
    nested->transform()->SetParent(canvas->transform(), false);
    Canvas* world = MakeCanvas("World", 0);
    world->SetRenderMode(RenderMode::WorldSpace);
    world->rectTransform()->SetSizeDelta({500, 500});
    auto [later, laterRow] = column(canvas->transform());
    // Switched off before the first frame, so its row should keep the placed height of 1.
    later->SetEnabled(false);
    auto [inNested, nestedRow] = column(nested->transform());
    auto [inWorld, worldRow] = column(world->transform());
    RunFrames(1);
    EXPECT_FLOAT_EQ(laterRow->rect().height, 1);
    EXPECT_FLOAT_EQ(nestedRow->rect().height, 30);
    EXPECT_FLOAT_EQ(worldRow->rect().height, 30);

    later->SetEnabled(true);
    inWorld->SetEnabled(false);
    // Undoes the height of 30 from the last frame. Without this, a group that had really stopped
    // could not be told from one still at work.
    worldRow->SetSizeDelta({1, 1});
    RunFrames(1);
    EXPECT_FLOAT_EQ(laterRow->rect().height, 30);
    EXPECT_FLOAT_EQ(worldRow->rect().height, 1);
}

TEST_F(LayoutGroupTest, ARowWithoutSizeControlAlignsItsChildren) {
    Image* panel = Place("Row", canvas->transform(), 0, 0, 400, 100);
    auto* row = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildAlignment(engine::TextAnchor::MiddleRight);
    auto* a = Place("A", panel->transform(), 0, 0, 50, 20)->rectTransform();
    auto* b = Place("B", panel->transform(), 0, 0, 70, 40)->rectTransform();
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel->rectTransform());
    // The children take 50 + 70 = 120 of the 400, so right alignment starts them at 280. Each is
    // centred by its own height: (100 - 20) / 2 = 40 and (100 - 40) / 2 = 30.
    EXPECT_EQ(WorldRect(a), Rect(280, 40, 50, 20));
    EXPECT_EQ(WorldRect(b), Rect(330, 30, 70, 40));
}

}  // namespace
}  // namespace uitest

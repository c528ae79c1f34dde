#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

using LayoutGroupTest = UiTestScene;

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
    column->SetChildForceExpandHeight(false);
    std::vector<RectTransform*> rows;
    for (float preferred : {100.0f, 50.0f, 30.0f}) {
        auto* row = Place("Row", panel->transform(), 0, 0, 1, 1);
        auto* e = row->gameObject()->AddComponent<LayoutElement>();
        e->SetPreferredHeight(preferred);
        rows.push_back(row->rectTransform());
    }
    rows[2]->gameObject()->GetComponent<LayoutElement>()->SetFlexibleHeight(1);
    Place("Ignored", panel->transform(), 0, 0, 7, 7)
        ->gameObject()
        ->AddComponent<LayoutElement>()
        ->SetIgnoreLayout(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel->rectTransform());

    EXPECT_EQ(WorldRect(rows[0]), Rect(10, 380, 280, 100));
    EXPECT_EQ(WorldRect(rows[1]), Rect(10, 325, 280, 50));
    // The flexible row takes the space left: 500 - 20 - 100 - 50 - 2 * 5 = 320.
    EXPECT_EQ(WorldRect(rows[2]), Rect(10, 0, 280, 320));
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

    EXPECT_FLOAT_EQ(panel->rectTransform()->rect().height, 3 * 40 + 2 * 5);
    float top = WorldRect(panel->rectTransform()).yMax();
    EXPECT_EQ(WorldRect(cells[0]), Rect(0, top - 40, 100, 40));
    EXPECT_EQ(WorldRect(cells[1]), Rect(110, top - 40, 100, 40));
    EXPECT_EQ(WorldRect(cells[4]), Rect(0, top - 130, 100, 40));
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
    EXPECT_EQ(WorldRect(a), Rect(280, 40, 50, 20));
    EXPECT_EQ(WorldRect(b), Rect(330, 30, 70, 40));
}

}  // namespace
}  // namespace uitest

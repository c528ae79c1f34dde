/*
 * Checks that a touch selects a piece when it lands on the piece or its child, but not when
 * another image covers that spot. Touches are fed to the input and take effect in the following
 * step, after which the selection state is read.
 */
#include "engine/ui/SelectOnFingerDown.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Selectable.h"
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

// An interface piece that a finger picks up, with a child picture and, over its right half, a
// piece of its own.
class SelectOnFingerDownTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        Image* piece = Place("Piece", canvas->transform(), 100, 100, 400, 400);
        selectable = piece->gameObject()->AddComponent<input::Selectable>();
        // Makes lifting the finger end the selection, which the check after each lift relies on.
        selectable->SetDeselectOnUp(true);
        piece->gameObject()->AddComponent<SelectOnFingerDown>();
        Place("Picture", piece->transform(), 0, 0, 100, 100);
        // Placed after the piece on the same canvas, so it lies on top and takes touches from x =
        // 300 to 500.
        Place("Cover", canvas->transform(), 300, 100, 200, 400);
    }
    void Press(Vector2 at) {
        input::Input::FeedTouchBegin(0, at);
        Step();
    }
    void Lift(Vector2 at) {
        input::Input::FeedTouchEnd(0, at);
        Step();
    }
    input::Selectable* selectable = nullptr;
};

TEST_F(SelectOnFingerDownTest, AFingerDownOnThePieceOrItsChildrenPicksItAndLiftingLetsGo) {
    struct Case {
        const char* name;
        Vector2 at;
        bool picked;
    };
    const Case cases[] = {
        {"on the piece", {250, 400}, true},
        {"on its child", {150, 150}, true},
        {"on what covers it", {400, 300}, false},
        {"beside it", {700, 300}, false},
    };
    for (const Case& c : cases) {
        Press(c.at);
        EXPECT_EQ(selectable->IsSelected(), c.picked) << c.name;
        if (c.picked) {
            EXPECT_NE(selectable->selectingFinger(), nullptr) << c.name;
        }
        // Lifted after a miss too, so that finger 0 is free for the next case.
        Lift(c.at);
        EXPECT_FALSE(selectable->IsSelected()) << c.name;
    }
}

}  // namespace
}  // namespace uitest

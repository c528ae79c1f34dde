/*
 * Checks who keeps a loaded picture and when it is given back. Loads are held from SetUp on, so a
 * test can change the view between asking for a picture and its arrival, then let it land with
 * CompleteAll. Addressables::LiveCount is the measure: it tells how many loads of a key are still
 * held.
 */
#include "core/catalogue/PictureLoads.h"

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/storage/Addressables.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Image.h"

namespace {

using engine::Addressables;

// The smallest owner for a PictureLoads: a component that can be destroyed together with its
// pictures.
struct View : engine::MonoBehaviour {
    PictureLoads pictures;
};

class PictureLoadsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Addressables::HoldLoads(true);
    }
    static View* NewView() { return engine::GameObject::Create("View")->AddComponent<View>(); }
    static engine::ui::Image* NewImage() {
        return engine::GameObject::Create("Image")->AddComponent<engine::ui::Image>();
    }
    static void CompleteAll() {
        for (const auto& key : Addressables::PendingKeys()) Addressables::Complete(key);
    }
};

// What becomes of a picture still loading when the view moves on, by how it moved on.
TEST_F(PictureLoadsTest, APictureLandingAfterTheViewMovedOnIsGivenBackUnseen) {
    struct Case {
        const char* name;
        void (*moveOn)(View*);
        bool shown;
    };
    // Each way of moving on stands beside the expected outcome; "stays" is the control that shows
    // the picture does arrive when nothing happens.
    const Case cases[] = {
        {"stays", [](View*) {}, true},
        {"forgets", [](View* v) { v->pictures.Forget(); }, false},
        {"releases all", [](View* v) { v->pictures.ReleaseAll(); }, false},
        {"is destroyed", [](View* v) { engine::Object::DestroyImmediate(v); }, false},
    };
    for (const Case& c : cases) {
        View* view = NewView();
        // A key for each case, such as "Pictures/forgets", keeps the live counts of the cases
        // apart.
        const std::string key = std::string("Pictures/") + c.name;
        bool called = false;
        view->pictures.Load(view, engine::AssetReference(key),
                            [&](std::shared_ptr<engine::Sprite> s) { called = s != nullptr; });
        // Must fall between Load and CompleteAll, since only a load still under way is in question
        // here.
        c.moveOn(view);
        CompleteAll();
        EXPECT_EQ(called, c.shown) << c.name;
        // A picture that was not delivered must leave a count of 0, or it would stay loaded with
        // no one to release it.
        EXPECT_EQ(Addressables::LiveCount(key), c.shown ? 1 : 0) << c.name;
    }
}

TEST_F(PictureLoadsTest, PicturesShownInImagesAreKeptUntilReleasedAndReplacedOnesGivenBack) {
    View* view = NewView();
    engine::ui::Image* image = NewImage();
    engine::ui::Image* other = NewImage();
    view->pictures.LoadInto(view, engine::AssetReference("Pictures/First"), image);
    view->pictures.LoadInto(view, engine::AssetReference("Pictures/Other"), other);
    // The first picture has to be in the image before the second is asked for; otherwise this
    // would test an overtaken load and not a replaced picture.
    CompleteAll();
    view->pictures.LoadInto(view, engine::AssetReference("Pictures/Second"), image);
    CompleteAll();
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(Addressables::LiveCount("Pictures/First"), 0) << "the replaced picture is given back";
    EXPECT_EQ(Addressables::LiveCount("Pictures/Second"), 1);
    view->pictures.ReleaseAll();
    // ReleaseAll also empties the images, so none goes on showing a sprite that has been given
    // back.
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_EQ(other->sprite(), nullptr);
    EXPECT_EQ(Addressables::LiveCount("Pictures/Second"), 0);
    EXPECT_EQ(Addressables::LiveCount("Pictures/Other"), 0);
}

}  // namespace

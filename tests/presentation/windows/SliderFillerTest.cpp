/*
 * Builds a slider with a separate fill object and checks that SliderFiller switches the fill on or
 * off from the slider's value. A value set on the slider takes effect with the next Step(), which
 * also copies it into sliderValue.
 */
#include "presentation/windows/SliderFiller.h"

#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace {

class SliderFillerTest : public engine::testing::EngineTest {
protected:
    void Build(float threshold) {
        engine::GameObject* go = engine::GameObject::Create("MusicSlider");
        // The object stays inactive while it is wired, so the filler wakes with its threshold and
        // the slider's fill rectangle already set.
        go->SetActive(false);
        engine::ui::RectTransform::Ensure(go);
        slider = go->AddComponent<engine::ui::Slider>();
        fill = engine::GameObject::Create("Fill", go->transform());
        slider->SetFillRect(engine::ui::RectTransform::Ensure(fill));
        filler = go->AddComponent<SliderFiller>();
        filler->threshold = threshold;
        go->SetActive(true);
    }

    engine::ui::Slider* slider = nullptr;
    engine::GameObject* fill = nullptr;
    SliderFiller* filler = nullptr;
};

TEST_F(SliderFillerTest, TheFillShowsOnlyAboveTheThreshold) {
    Build(0.05f);
    Step();
    EXPECT_FALSE(fill->activeSelf());  // an empty slider from the first frame
    EXPECT_EQ(filler->slider.get(), slider);
    EXPECT_EQ(filler->filler.get(), fill);

    // The comparison is strict: 0.05 equals the threshold and hides the fill, 0.051 shows it.
    struct Case {
        float value;
        bool shown;
    } cases[] = {{0.5f, true}, {0.05f, false}, {0.051f, true}, {0.0f, false}, {1.0f, true}};
    for (const Case& c : cases) {
        slider->SetValue(c.value);
        Step();
        EXPECT_EQ(fill->activeSelf(), c.shown) << c.value;
        EXPECT_EQ(filler->sliderValue, c.value);
    }
}

}  // namespace

#include "core/startup/PlaceholderLooks.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using engine::PlaceholderShape;

// The words in a look's name or path pick the shape its placeholder is drawn as; the game's answer
// is what the engine asks from the start.
TEST(PlaceholderLooksTest, TheWordsOfALookPickItsShape) {
    const std::pair<const char*, PlaceholderShape> cases[] = {
        {"GrassTile", PlaceholderShape::Diamond},  {"Plot_Empty", PlaceholderShape::SunkenDiamond},
        {"Carrot_Stage2", PlaceholderShape::Bush}, {"Crops/carrot/ripening", PlaceholderShape::Bulb},
        {"AppleTree_3", PlaceholderShape::Tree},   {"Deco_Fence", PlaceholderShape::Box},
        {"FlowerStand", PlaceholderShape::Box},    {"BtnPlay", PlaceholderShape::Frame},
        {"ShopPanel", PlaceholderShape::Frame},    {"Icon_Coin", PlaceholderShape::Disc},
        {"Cloud", PlaceholderShape::Square},
    };
    for (const auto& [look, shape] : cases) {
        EXPECT_EQ(PlaceholderLooks::ShapeOf(look), shape) << look;
        EXPECT_EQ(engine::PlaceholderShapes::Of(look), shape) << look << ", asked through the engine";
    }
}

}  // namespace

/*
 * Turns a game's two colour texts into engine colours, parsed anew on each call.
 */
#include "services/promo/NimboGame.h"

namespace Corvane::CrossPromotion {

namespace {
engine::Color ReadColor(const std::string& text) {
    engine::Color color = engine::Color::black;
    // Set to black again, because a failed parse may already have written to color.
    if (!engine::ColorUtility::TryParseHtmlString(text, color)) color = engine::Color::black;
    return color;
}
}  // namespace

engine::Color NimboGame::ColorFG() const { return ReadColor(colorFG); }
engine::Color NimboGame::ColorBG() const { return ReadColor(colorBG); }

}  // namespace Corvane::CrossPromotion

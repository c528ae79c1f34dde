#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// How a sprite without a picture is drawn: a flat shape of its colour, so that a missing picture
// still reads as the kind of thing it stands for. The engine draws the shapes; the game says which
// look (the name or path a placeholder was made for) takes which, at start-up.
namespace engine {

enum class PlaceholderShape : uint8_t {
    Square,         // flat, all of its colour
    Diamond,        // a flat diamond with a slightly darker rim
    SunkenDiamond,  // a dark diamond round a darker middle
    Bush,           // a stem under a green bush with a small bud of its colour
    Bulb,           // a stem under a round head all of its colour, rimmed and shining
    Tree,           // a trunk under a triangle of its colour
    Box,            // a square with a thick dark rim
    Frame,          // a square with a dark rim a few pixels wide, whatever its size
    Disc,           // a disc with a dark rim
};

class PlaceholderShapes {
public:
    using Source = std::function<PlaceholderShape(std::string_view look)>;
    // Sets who answers; answers the one it replaces, so a test can put it back.
    static Source Set(Source source);
    // The shape for a look: Square when nobody answers.
    static PlaceholderShape Of(std::string_view look);
    // Changes at each Set, so whoever remembers answers knows to ask again.
    static uint64_t stamp();
    // The diamonds lie flat as ground: they show the colour they are painted with rather than
    // their own, and carry no words.
    static bool IsGround(PlaceholderShape shape) {
        return shape == PlaceholderShape::Diamond || shape == PlaceholderShape::SunkenDiamond;
    }
};

}  // namespace engine

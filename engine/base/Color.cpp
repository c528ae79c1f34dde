/*
 * Converts colours between RGB and HSV, blends byte colours, and reads and writes HTML colour
 * text. RGBToHSV picks the dominant channel and leaves the arithmetic to one helper, while
 * HSVToRGB goes back by cutting the hue circle into six sectors. Text is parsed either as hex
 * digits or through a name table into a Color32, which becomes a float Color only on success.
 * Writing text goes the other way, through Color32, so channels are clamped and rounded before
 * they are printed.
 */
#include "engine/base/Color.h"

#include <array>
#include <cstdio>
#include <optional>

#include "engine/base/MathUtil.h"

namespace engine {

namespace {

// Hue is first measured in sixths of the circle: offset is where the dominant channel sits (red 0,
// green 2, blue 4), and the difference of the other two moves it by up to one either way. For (1,
// 0, 0.5) red dominates, giving -0.5, then -0.083 after the division, and 0.917 after the wrap.
void RGBToHSVHelper(float offset, float dominant, float one, float two, float& H, float& S, float& V) {
    V = dominant;
    if (V != 0.0f) {
        float small = one > two ? two : one;
        float diff = V - small;
        if (diff != 0.0f) {
            S = diff / V;
            H = offset + ((one - two) / diff);
        } else {
            S = 0.0f;
            // With no spread between the channels the two others are equal, so the hue is just the
            // offset; dividing by diff here would be a division by zero.
            H = offset + (one - two);
        }
        H /= 6.0f;
        if (H < 0.0f) H += 1.0f;
    } else {
        S = 0.0f;
        H = 0.0f;
    }
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

struct NamedColor {
    std::string_view name;
    Color32 value;
};

constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", {0xFF, 0x00, 0x00, 0xFF}},       {"cyan", {0x00, 0xFF, 0xFF, 0xFF}},
    {"blue", {0x00, 0x00, 0xFF, 0xFF}},      {"darkblue", {0x00, 0x00, 0xA0, 0xFF}},
    {"lightblue", {0xAD, 0xD8, 0xE6, 0xFF}}, {"purple", {0x80, 0x00, 0x80, 0xFF}},
    {"yellow", {0xFF, 0xFF, 0x00, 0xFF}},    {"lime", {0x00, 0xFF, 0x00, 0xFF}},
    {"fuchsia", {0xFF, 0x00, 0xFF, 0xFF}},   {"white", {0xFF, 0xFF, 0xFF, 0xFF}},
    {"silver", {0xC0, 0xC0, 0xC0, 0xFF}},    {"grey", {0x80, 0x80, 0x80, 0xFF}},
    {"black", {0x00, 0x00, 0x00, 0xFF}},     {"orange", {0xFF, 0xA5, 0x00, 0xFF}},
    {"brown", {0xA5, 0x2A, 0x2A, 0xFF}},     {"maroon", {0x80, 0x00, 0x00, 0xFF}},
    {"green", {0x00, 0x80, 0x00, 0xFF}},     {"olive", {0x80, 0x80, 0x00, 0xFF}},
    {"navy", {0x00, 0x00, 0x80, 0xFF}},      {"teal", {0x00, 0x80, 0x80, 0xFF}},
    {"aqua", {0x00, 0xFF, 0xFF, 0xFF}},      {"magenta", {0xFF, 0x00, 0xFF, 0xFF}},
}};

// Only x is folded to lower case, so y must already be lower case, as the names in kNamedColors
// are.
bool EqualsIgnoreAsciiCase(std::string_view x, std::string_view y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        char cx = x[i];
        if (cx >= 'A' && cx <= 'Z') cx = static_cast<char>(cx - 'A' + 'a');
        if (cx != y[i]) return false;
    }
    return true;
}

std::optional<Color32> ParseHex(std::string_view hex) {
    // Checking the length first also keeps the index into the eight-element digit array in range.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::array<int, 8> d{};
    for (size_t i = 0; i < hex.size(); ++i) {
        auto v = HexDigit(hex[i]);
        if (!v) return std::nullopt;
        d[i] = *v;
    }
    auto b = [](int v) { return static_cast<uint8_t>(v); };
    switch (hex.size()) {
        case 3:
            // Multiplying by 17 doubles a digit: A is 10, and 10 * 17 = 170 = 0xAA.
            return Color32(b(d[0] * 17), b(d[1] * 17), b(d[2] * 17), 0xFF);
        case 4:
            return Color32(b(d[0] * 17), b(d[1] * 17), b(d[2] * 17), b(d[3] * 17));
        case 6:
            return Color32(b(d[0] * 16 + d[1]), b(d[2] * 16 + d[3]), b(d[4] * 16 + d[5]), 0xFF);
        case 8:
            return Color32(b(d[0] * 16 + d[1]), b(d[2] * 16 + d[3]), b(d[4] * 16 + d[5]),
                           b(d[6] * 16 + d[7]));
        default:
            return std::nullopt;
    }
}

}  // namespace

void Color::RGBToHSV(Color rgb, float& H, float& S, float& V) {
    // Ties fall through to the later branches: cyan (g = b) is handled as green and gives 3/6,
    // yellow (r = g) as red and gives 1/6, and greys as red with hue 0.
    if (rgb.b > rgb.g && rgb.b > rgb.r)
        RGBToHSVHelper(4.0f, rgb.b, rgb.r, rgb.g, H, S, V);
    else if (rgb.g > rgb.r)
        RGBToHSVHelper(2.0f, rgb.g, rgb.b, rgb.r, H, S, V);
    else
        RGBToHSVHelper(0.0f, rgb.r, rgb.g, rgb.b, H, S, V);
}

Color Color::HSVToRGB(float H, float S, float V, bool hdr) {
    // Starting from white sets alpha to 1; the branches below write only r, g and b.
    Color result = white;
    if (S == 0.0f) {
        // Greys: the published version skips the clamp here, so hdr = false could still give
        // channels above 1.
        result.r = result.g = result.b = hdr ? V : Mathf::Clamp01(V);
        return result;
    }
    if (V == 0.0f) {
        result.r = result.g = result.b = 0.0f;
        return result;
    }
    result.r = result.g = result.b = 0.0f;
    // The whole part of hDec selects the sector and f is the position inside it. In a sector one
    // channel stays at V, one at the low value dkv, and the third falls (idk) or rises (adk). H =
    // 0.25 with S = V = 1 gives sector 1 and f = 0.5, hence (0.5, 1, 0).
    float hDec = H * 6.0f;
    int32_t i = Mathf::FloorToInt(hDec);
    float f = hDec - static_cast<float>(i);
    float dkv = V * (1.0f - S);
    float idk = V * (1.0f - S * f);
    float adk = V * (1.0f - S * (1.0f - f));
    switch (i) {
        // A hue slightly below 0 wraps round: -0.05 lands here with f = 0.7, just as 0.95 does in
        // case 5.
        case -1:
            result.r = V;
            result.g = dkv;
            result.b = idk;
            break;
        case 0:
            result.r = V;
            result.g = adk;
            result.b = dkv;
            break;
        case 1:
            result.r = idk;
            result.g = V;
            result.b = dkv;
            break;
        case 2:
            result.r = dkv;
            result.g = V;
            result.b = adk;
            break;
        case 3:
            result.r = dkv;
            result.g = idk;
            result.b = V;
            break;
        case 4:
            result.r = adk;
            result.g = dkv;
            result.b = V;
            break;
        case 5:
            result.r = V;
            result.g = dkv;
            result.b = idk;
            break;
        // Hue exactly 1 gives 6 with f = 0, which is the same red as hue 0.
        case 6:
            result.r = V;
            result.g = adk;
            result.b = dkv;
            break;
        default:
            break;  // hue far outside 0..1: black, as the engine gives
    }
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
    // Unclamped t can leave 0..255; the byte keeps the low bits, as the original's cast does.
    auto ch = [t](uint8_t from, uint8_t to) {
        // The bytes are promoted to int before the subtraction, so a falling channel gets a
        // negative difference instead of wrapping.
        float v = static_cast<float>(from) + static_cast<float>(to - from) * t;
        // Going from 200 to 250 with t = 2 gives 300, stored as 44.
        return static_cast<uint8_t>(static_cast<uint32_t>(math::SaturatingCastToInt32(v)));
    };
    return {ch(x.r, y.r), ch(x.g, y.g), ch(x.b, y.b), ch(x.a, y.a)};
}

bool ColorUtility::TryParseHtmlString(std::string_view htmlString, Color& color) {
    std::optional<Color32> parsed;
    // A leading number sign commits to hex; a failed hex parse is not tried as a name.
    if (!htmlString.empty() && htmlString.front() == '#') {
        parsed = ParseHex(htmlString.substr(1));
    } else {
        for (const auto& named : kNamedColors) {
            if (EqualsIgnoreAsciiCase(htmlString, named.name)) {
                parsed = named.value;
                break;
            }
        }
    }
    if (!parsed) return false;
    color = *parsed;
    return true;
}

std::string ColorUtility::ToHtmlStringRGB(Color color) {
    Color32 c(color);
    // Six digits and the terminator need seven bytes.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

std::string ColorUtility::ToHtmlStringRGBA(Color color) {
    Color32 c(color);
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buf;
}

}  // namespace engine

/*
 * Turns tagged label text into runs of one style in a single pass from left to right.
 * ParseRichText keeps the open styles as two counters and two stacks, and each accepted tag first
 * closes the run before it, then changes that state. A tag that is not accepted changes nothing
 * and stays in the text. ParseColour reads the value of a colour tag and decides whether that tag
 * is accepted.
 */
#include "engine/render/RichText.h"

#include <charconv>
#include <optional>
#include <string>

namespace engine {

namespace {

// Returns -1 for anything that is not a hex digit.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts a value in matching single or double quotes, then either # with 3, 4, 6 or 8 hex digits
// or a listed name in any letter case. An empty value gives nullopt.
std::optional<Color> ParseColour(std::string_view v) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        const std::string_view hex = v.substr(1);
        // All digits are checked first, because the lambda below uses Hex without looking for -1.
        for (char c : hex)
            if (Hex(c) < 0) return std::nullopt;
        // A single digit times 17 equals that digit written twice: in #F80 the 8 gives 136, the
        // same as 88 in #FF8800.
        auto digit = [&](size_t i, bool doubled) {
            return doubled ? static_cast<float>(Hex(hex[i]) * 16 + Hex(hex[i + 1])) / 255.0f
                           : static_cast<float>(Hex(hex[i]) * 17) / 255.0f;
        };
        if (hex.size() == 6 || hex.size() == 8)
            return Color(digit(0, true), digit(2, true), digit(4, true),
                         hex.size() == 8 ? digit(6, true) : 1.0f);
        if (hex.size() == 3 || hex.size() == 4)
            return Color(digit(0, false), digit(1, false), digit(2, false),
                         hex.size() == 4 ? digit(3, false) : 1.0f);
        return std::nullopt;
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named kNames[] = {
        {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"navy", {0, 0, 0.5f, 1}},
        {"teal", {0, 0.5f, 0.5f, 1}},
        {"maroon", {0.5f, 0, 0, 1}},
        {"olive", {0.5f, 0.5f, 0, 1}},
        {"silver", {0.75f, 0.75f, 0.75f, 1}},
    };
    std::string lower(v);
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    for (const Named& n : kNames)
        if (n.name == lower) return n.color;
    return std::nullopt;
}

}  // namespace

std::vector<RichRun> ParseRichText(std::string_view text) {
    std::vector<RichRun> runs;
    int bold = 0, italic = 0;
    std::vector<Color> colours;
    std::vector<float> sizes;
    // The innermost open colour and size win, as they are on top of their stacks. Bold and italic
    // are depths, so after two opening tags one closing tag leaves the style on.
    auto current = [&](std::string_view piece) {
        RichRun r;
        r.text = piece;
        r.bold = bold > 0;
        r.italic = italic > 0;
        r.coloured = !colours.empty();
        if (r.coloured) r.color = colours.back();
        r.size = sizes.empty() ? 0.0f : sizes.back();
        return r;
    };
    size_t start = 0, i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t end = text.find('>', i);
        // Without another '>' no later tag can be complete, so the rest becomes the last run.
        if (end == std::string_view::npos) break;
        std::string_view body = text.substr(i + 1, end - i - 1);
        const bool closing = !body.empty() && body[0] == '/';
        if (closing) body.remove_prefix(1);
        const size_t eq = body.find('=');
        // With no '=', substr up to npos takes the whole body as the name.
        const std::string_view name = body.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
        bool known = false;
        // Must run before the state changes, since current reads the style in force. Skips empty
        // runs, as between two adjacent tags.
        auto flush = [&] {
            if (i > start) runs.push_back(current(text.substr(start, i - start)));
        };
        if ((name == "b" || name == "i") && eq == std::string_view::npos) {
            int& depth = name == "b" ? bold : italic;
            if (!closing || depth > 0) {
                flush();
                depth += closing ? -1 : 1;
                known = true;
            }
        } else if (name == "color") {
            if (closing && eq == std::string_view::npos && !colours.empty()) {
                flush();
                colours.pop_back();
                known = true;
            } else if (!closing) {
                if (auto c = ParseColour(value)) {
                    flush();
                    colours.push_back(*c);
                    known = true;
                }
            }
        } else if (name == "size") {
            if (closing && eq == std::string_view::npos && !sizes.empty()) {
                flush();
                sizes.pop_back();
                known = true;
            } else if (!closing) {
                float size = 0;
                std::string_view number = value;
                if (number.ends_with("px")) number.remove_suffix(2);
                const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), size);
                // The whole value must be a number above zero: "24px" gives 24, while "12abc"
                // stays text.
                if (ec == std::errc() && ptr == number.data() + number.size() && size > 0) {
                    flush();
                    sizes.push_back(size);
                    known = true;
                }
            }
        }
        if (known) {
            i = end + 1;
            // The next run starts after the tag, so the tag itself is not shown.
            start = i;
        } else {
            // Moves on by one character only, as a real tag may start before the same '>': in "a <
            // b <b>c" the first '<' is text and the <b> still counts.
            ++i;
        }
    }
    // Tags left open simply last to the end of the text.
    if (start < text.size()) runs.push_back(current(text.substr(start)));
    return runs;
}

}  // namespace engine

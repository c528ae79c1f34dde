#pragma once

#include <string>
#include <string_view>

// JSON strings written and read without the JSON library, for the texts of megabytes the game
// saves and reads at start-up (a save table is one, inside the preferences file).
namespace engine::json_string {

// Appends the text as a JSON string, quotes included, byte for byte what the JSON library's
// compact dump writes; invalid UTF-8 comes out as the library's replacing handler writes it.
void Append(std::string& out, std::string_view text);

// From `at`, just past a string's opening quote: appends its text, unescaped, to `out` and moves
// `at` past the closing quote. Answers false, `at` and `out` left anywhere, for what it does not
// take (a \u escape, a control character, bytes that are not UTF-8, a text cut off): the caller
// reads that text with the library instead, which decides whether it is JSON at all.
bool Read(const char*& at, const char* end, std::string& out);

}  // namespace engine::json_string

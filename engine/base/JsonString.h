#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// JSON strings written and read without the JSON library, for the texts of megabytes the game
// saves and reads at start-up (a save table is one, inside the preferences file).
namespace engine::json_string {

// The most bytes Write puts down for a text of `size` bytes: its quotes and every byte escaped.
constexpr size_t MaxWritten(size_t size) { return 2 * size + 2; }

// Writes the text as a JSON string, quotes included, at `at`, which has room for
// MaxWritten(text.size()) bytes (all of which it may overwrite), and answers where the string
// ends: byte for byte what the JSON library's compact dump writes. Answers nullptr for a text
// holding a control character or bytes that are not UTF-8, which Dump writes instead.
char* Write(char* at, std::string_view text);

// Any text as the library's compact dump writes it, invalid UTF-8 as its replacing handler does:
// the slow way, for the texts Write does not take.
std::string Dump(std::string_view text);

// From `at`, just past a string's opening quote: appends its text, unescaped, to `out` and moves
// `at` past the closing quote. Answers false, `at` and `out` left anywhere, for what it does not
// take (a \u escape, a control character, bytes that are not UTF-8, a text cut off): the caller
// reads that text with the library instead, which decides whether it is JSON at all.
bool Read(const char*& at, const char* end, std::string& out);

}  // namespace engine::json_string

#pragma once

#include <string>
#include <string_view>
#include <vector>

// Comma-separated text as the spreadsheet exports it: fields may be quoted, a quoted field may
// hold commas, line breaks and doubled quotes; blank lines and the whitespace that starts a line
// are dropped.
namespace Lexicana {

class CsvReader {
public:
    enum class ParsingMode { None = 0, OutQuote = 1, InQuote = 2 };

    static std::vector<std::vector<std::string>> Parse(std::string_view src);
};

}  // namespace Lexicana

#pragma once

#include <string>
#include <string_view>
#include <vector>

// Tab-separated text: rows at line feeds, fields at tabs, quotes without meaning.
namespace Lexicana {

class TsvReader {
public:
    static std::vector<std::vector<std::string>> Parse(std::string_view src);
};

}  // namespace Lexicana

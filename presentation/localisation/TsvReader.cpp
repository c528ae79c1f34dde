/*
 * Splits twice, the whole text into lines and then each line into fields, so a field cannot
 * contain a tab.
 */
#include "presentation/localisation/TsvReader.h"

#include "engine/base/Text.h"

namespace Lexicana {

std::vector<std::vector<std::string>> TsvReader::Parse(std::string_view src) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& line : engine::text::Split(src, '\n')) rows.push_back(engine::text::Split(line, '\t'));
    return rows;
}

}  // namespace Lexicana

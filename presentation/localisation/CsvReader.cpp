#include "presentation/localisation/CsvReader.h"

#include "engine/base/Debug.h"

namespace Lexicana {

namespace {
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
}  // namespace

std::vector<std::vector<std::string>> CsvReader::Parse(std::string_view src) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    ParsingMode mode = ParsingMode::OutQuote;
    bool skipping = false;  // after a line break, up to the next non-blank character

    auto endRow = [&] {
        row.push_back(std::move(field));
        field.clear();
        rows.push_back(std::move(row));
        row.clear();
    };

    for (size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (skipping) {
            if (IsWhiteSpace(c)) continue;
            skipping = false;
        }
        if (i + 1 == src.size()) {
            if (mode == ParsingMode::InQuote) {
                if (c != '"') {
                    // The text ends inside a quoted cell: the row is kept as read, and said so.
                    field += c;
                    engine::Debug::LogWarning("CSV: the last row ends inside a quoted cell; kept as read");
                }
                endRow();
            } else if (c == ',') {
                row.push_back(std::move(field));
                field.clear();
                endRow();
            } else if (c == '\r' || c == '\n') {
                // A text that ends with a line break ends its last row there; the break is no
                // part of the last cell.
                if (!row.empty() || !field.empty()) endRow();
            } else {
                field += c;
                endRow();
            }
            break;
        }
        const char n = src[i + 1];
        if (mode == ParsingMode::InQuote) {
            if (c == '"' && n == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                mode = ParsingMode::OutQuote;
            } else {
                field += c;
            }
            continue;
        }
        if (c == '"') {
            mode = ParsingMode::InQuote;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && n == '\n') {
            endRow();
            ++i;
            skipping = true;
        } else if (c == '\r' || c == '\n') {
            endRow();
            skipping = true;
        } else {
            field += c;
        }
    }
    return rows;
}

}  // namespace Lexicana

// Feeds arbitrary text to the comma- and tab-separated sheet readers and to the merge of a later
// sheet. Rows written back (every cell quoted, or joined with tabs) read back the same, and a
// merged sheet keeps each text under its own language.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "fuzz/FuzzCheck.h"
#include "presentation/localisation/CsvReader.h"
#include "presentation/localisation/LocalizationImporter.h"
#include "presentation/localisation/TsvReader.h"

using Lexicana::CsvReader;
using Lexicana::LocalizationImporter;
using Lexicana::TsvReader;
using Rows = std::vector<std::vector<std::string>>;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::logEnabled = false;
    const std::string text(fuzz::Text(data, size));

    const Rows csv = CsvReader::Parse(text);
    std::vector<std::string> lines;
    for (const auto& row : csv) {
        std::vector<std::string> cells;
        for (const auto& cell : row) cells.push_back("\"" + engine::text::Replace(cell, "\"", "\"\"") + "\"");
        lines.push_back(engine::text::Join(",", cells));
    }
    fuzz::Check(CsvReader::Parse(engine::text::Join("\n", lines)) == csv, "quoted rows read back");

    const Rows tsv = TsvReader::Parse(text);
    lines.clear();
    for (const auto& row : tsv) lines.push_back(engine::text::Join("\t", row));
    fuzz::Check(TsvReader::Parse(engine::text::Join("\n", lines)) == tsv, "tab rows read back");

    // As a later sheet merged after one whose languages are en and es.
    LocalizationImporter::ResetForTests();
    LocalizationImporter::listLanguagesChecked = true;
    LocalizationImporter::listLanguages = {"en", "es"};
    LocalizationImporter::CheckDocument(text);
    if (csv.size() > 1) {
        const auto column = [&](const std::string& name) -> int {
            for (size_t i = 0; i < csv[0].size(); ++i)
                if (csv[0][i] == name) return static_cast<int>(i);
            return -1;
        };
        const int en = column("en"), es = column("es");
        const auto cell = [](const std::vector<std::string>& row, int i) {
            return i >= 0 && static_cast<size_t>(i) < row.size() ? row[static_cast<size_t>(i)]
                                                                 : std::string();
        };
        Rows expected;
        for (size_t r = 1; r < csv.size(); ++r)
            expected.push_back({cell(csv[r], 0), cell(csv[r], en), cell(csv[r], es)});
        // A last row of nothing but blanks leaves no line once merged.
        Rows merged = CsvReader::Parse(LocalizationImporter::newCSV);
        if (merged.size() + 1 == expected.size() && expected.back() == std::vector<std::string>{"", "", ""})
            expected.pop_back();
        fuzz::Check(merged == expected, "merged rows keep their languages");
    }
    LocalizationImporter::ResetForTests();
    return 0;
}

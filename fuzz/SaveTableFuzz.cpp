// Feeds arbitrary bytes to the reader of the "CollectionN" table. It may not crash, hang or leak;
// a table that reads must read back the same after we write it, and its error never quotes the
// text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/SaveTableText.h"
#include "engine/base/Debug.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::logEnabled = false;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    auto table = SaveTableText::Read(text);
    if (table.parsed) {
        const std::string written = SaveTableText::Write(table.entries);
        auto again = SaveTableText::Read(written);
        fuzz::Check(again.parsed && again.problems.empty(), "written table reads clean");
        fuzz::Check(again.entries.size() == table.entries.size(), "same size");
        for (size_t i = 0; i < again.entries.size(); ++i) {
            fuzz::Check(again.entries[i].idVariable == table.entries[i].idVariable, "same ids");
            // Invalid UTF-8 is written as U+FFFD; everything else comes back byte for byte.
            if (SaveTableText::Write({table.entries[i]}) == SaveTableText::Write({again.entries[i]}))
                fuzz::Check(again.entries[i].value == table.entries[i].value, "same values");
        }
        fuzz::Check(SaveTableText::Write(again.entries) == written, "same text");
    }

    if (!table.parsed) {
        fuzz::Check(table.entries.empty() && table.problems.empty(), "refused table is empty");
        // Where the text went wrong, never the text itself.
        for (char c : table.error) fuzz::Check(c >= ' ' && c <= '~', "no raw bytes in the error");
        fuzz::Check(table.error.size() < 100, "short error");
    }
    return 0;
}

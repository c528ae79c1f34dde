// Feeds arbitrary bytes to the readers of saved text: the "CollectionN" table, the previous
// save format and JSON records. None may crash, hang or leak, and a table that reads must read
// back the same after we write it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/OldSaveParser.h"
#include "core/save/SaveTableText.h"
#include "engine/base/Color.h"
#include "engine/base/Debug.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Vector3Int.h"

namespace {

struct Cell {
    engine::Vector3Int _originCoord;
    int32_t direction = 0;
};
ENGINE_RECORD(Cell, _originCoord, direction)

enum class Kind : int32_t { None = 0, Crop = 1 };

// Shaped like the managers' records: nesting, lists, numbers of several widths, optional parts.
struct FuzzRecord {
    int32_t count = 0;
    int64_t ticks = 0;
    uint8_t small = 0;
    float ratio = 0;
    double precise = 0;
    bool flag = false;
    Kind kind = Kind::None;
    std::string name;
    std::vector<std::string> ids;
    std::vector<Cell> cells;
    std::optional<Cell> focus;
    engine::Color tint;
    std::vector<std::vector<int32_t>> grid;
    std::map<std::string, int32_t> notWritten;
};
ENGINE_RECORD(FuzzRecord, count, ticks, small, ratio, precise, flag, kind, name, ids, cells, focus, tint, grid,
              notWritten)

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::logEnabled = false;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    auto table = SaveTableText::Read(text);
    if (table.parsed) {
        const std::string written = SaveTableText::Write(table.entries);
        auto again = SaveTableText::Read(written);
        Check(again.parsed && again.problems.empty());
        Check(again.entries.size() == table.entries.size());
        for (size_t i = 0; i < again.entries.size(); ++i) {
            Check(again.entries[i].idVariable == table.entries[i].idVariable);
            // Invalid UTF-8 is written as U+FFFD; everything else comes back byte for byte.
            if (SaveTableText::Write({table.entries[i]}) == SaveTableText::Write({again.entries[i]}))
                Check(again.entries[i].value == table.entries[i].value);
        }
        Check(SaveTableText::Write(again.entries) == written);
    }

    OldSaveParser::Parse(text);

    FuzzRecord record;
    if (engine::JsonUtility::TryFromJson(text, record)) {
        // What reads must write, and read back to the same text.
        const std::string json = engine::JsonUtility::ToJson(record);
        FuzzRecord back;
        Check(engine::JsonUtility::TryFromJson(json, back));
        Check(engine::JsonUtility::ToJson(back) == json);
    }
    return 0;
}

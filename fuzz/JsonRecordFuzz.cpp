// Feeds arbitrary bytes to the JSON record reader. What reads must write, and read back to the
// same text; a refused text leaves the record as it was.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Debug.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Vector3Int.h"
#include "fuzz/FuzzCheck.h"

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
ENGINE_RECORD(FuzzRecord, count, ticks, small, ratio, precise, flag, kind, name, ids, cells, focus, tint,
              grid, notWritten)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::logEnabled = false;
    const auto text = fuzz::Text(data, size);
    FuzzRecord record;
    record.name = "untouched";
    const std::string before = engine::JsonUtility::ToJson(record);
    std::string error;
    if (engine::JsonUtility::TryFromJson(text, record, &error)) {
        const std::string json = engine::JsonUtility::ToJson(record);
        FuzzRecord back;
        fuzz::Check(engine::JsonUtility::TryFromJson(json, back), "written record reads");
        fuzz::Check(engine::JsonUtility::ToJson(back) == json, "same text");
    } else {
        fuzz::Check(engine::JsonUtility::ToJson(record) == before, "refused text changes nothing");
        fuzz::Check(!error.empty(), "refusal says why");
    }
    return 0;
}

// Feeds arbitrary bytes to the reader of the previous save format. A text that reads must read
// the same again from what we write of it; a refused one says why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/save/OldSaveParser.h"
#include "engine/base/Debug.h"
#include "engine/base/JsonUtility.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::logEnabled = false;
    std::string error;
    const auto save = OldSaveParser::Parse(fuzz::Text(data, size), &error);
    if (!save) {
        fuzz::Check(!error.empty(), "refusal says why");
        return 0;
    }
    const std::string json = engine::JsonUtility::ToJson(*save);
    const auto again = OldSaveParser::Parse(json);
    fuzz::Check(again.has_value(), "written old save reads");
    fuzz::Check(engine::JsonUtility::ToJson(*again) == json, "same text");
    return 0;
}

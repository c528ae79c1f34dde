#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/save/OldSave.h"

// Copies the values of an old save into the value table, matched by collection and variable
// name through the old definition asset.
class OldSaveParser {
public:
    // Reads the old save text (member names in any letter case) and writes every value whose
    // names the definition knows and whose GUID names a defined variable. False, with an error
    // logged and nothing written, when the text is not an old save.
    static bool OnParse(std::string_view text, const OldSave& definition);

    // The old save in the record, or nullopt (and the reason) when the text is not one.
    static std::optional<OldSave> Parse(std::string_view text, std::string* error = nullptr);
};

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/save/UserVariableBase.h"
#include "engine/base/Guid.h"

// The text of the preference "CollectionN": a compact JSON array with one element per stored
// value, {"value":<text or null>,"IdVariable":"<lower-case GUID>"}, in table order.
class SaveTableText {
public:
    struct ReadResult {
        // False when the text is not a JSON array (or null) at all; the table is then empty.
        bool parsed = false;
        std::string error;  // why it did not parse
        std::vector<UserVariableBase> entries;
        std::unordered_map<engine::Guid, size_t> index;
        // One line per element that was skipped or merged; empty for a clean text.
        std::vector<std::string> problems;
    };

    static std::string Write(const std::vector<UserVariableBase>& entries);

    // Member names in any letter case, any GUID form that parses (stored back in lower-case
    // hyphenated form). An element that is not an object, has a value that is neither a text
    // nor null, or has no GUID that parses is skipped and reported; a repeated GUID keeps its
    // first place and takes the later value. Never throws, whatever the text.
    static ReadResult Read(std::string_view text);
};

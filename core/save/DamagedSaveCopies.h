#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Damaged texts of "CollectionN", each kept as a file of its own beside the preferences file
// ("CollectionN.damaged-<UTC stamp>"), so the preferences file stays small and no later copy
// ever replaces an earlier one. The first copy and the latest few are kept; an older one in
// between is deleted when a new one arrives, and that is logged.
class DamagedSaveCopies {
public:
    static constexpr std::string_view Prefix = "CollectionN.damaged-";
    // Besides the first copy.
    static constexpr size_t KeptLatest = 3;

    // Keeps the text as a new copy, unless the latest copy already holds exactly this text.
    // False (logged) when it could not be written: the caller must then leave the damaged
    // table where it is.
    static bool Keep(std::string_view text);
    // Names of the kept copies, oldest first.
    static std::vector<std::string> List();
    // The preferences file's folder; empty when there is none.
    static std::filesystem::path Folder();
};

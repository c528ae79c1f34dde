#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Routine.h"
#include "presentation/localisation/GoogleDownload.h"
#include "presentation/localisation/LocalizationAsset.h"
#include "presentation/localisation/LocalizationDocument.h"

// Tooling: downloads the enabled sheets of a localisation document and merges them into one
// comma-separated text. The first sheet that arrives fixes the language columns and goes in
// whole; later sheets add their rows with only the key and those columns, in the first sheet's
// order. A sheet that fails (an HTML page, a network error, a cancel) is skipped and reported,
// and the merge goes on with the others. Nothing in the running game calls this.
namespace Lexicana {

class LocalizationImporter {
public:
    using KeyTexts = std::vector<std::pair<std::string, std::string>>;

    static inline const std::vector<std::string> EmptyList{};
    static inline std::vector<std::string> listLanguages;
    static inline std::vector<int> indexLanguages;
    static inline bool listLanguagesChecked = false;
    static inline std::string newCSV;
    static inline std::vector<LocalizationAsset> InputFiles;
    // Names of the sheets the last download had to skip.
    static inline std::vector<std::string> failedSheets;

    static void Initialize();
    static void Refresh();

    // Resumable routine: every enabled sheet in order, then `done` with the merged text.
    static engine::Routine Download(LocalizationDocument document, std::function<void(std::string)> done,
                                    GoogleDownload::Progressbar progressbar);
    // Merges one downloaded sheet into newCSV.
    static void CheckDocument(const std::string& text);

    static std::vector<std::string> GetKeys();
    static int languagesLenght();
    static const std::vector<std::string>& GetCommands(const std::string& key);
    static std::string GetAllText(bool fallbackOnly);
    static KeyTexts GetAllKeys(bool fallbackOnly);
    static KeyTexts GetLanguagesStartsWith(const std::string& key);
    static KeyTexts GetLanguagesContains(const std::string& key);
    static bool IsLineBreak(std::string_view text);

    // One cell as the merged text writes it: quoted (inner quotes doubled) when it holds a
    // quote, a comma, a carriage return or a line feed.
    static std::string QuoteCell(const std::string& cell);

    static void ResetForTests();
};

}  // namespace Lexicana

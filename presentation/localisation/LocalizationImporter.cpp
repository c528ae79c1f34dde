/*
 * Merges the enabled sheets of an online spreadsheet into one CSV text, and answers key and text
 * queries from the loaded localisation settings. Download awaits the sheets one after another and
 * hands the text of those that arrive to CheckDocument, which appends it to newCSV; the finished
 * text goes to the caller's callback. The merge state is static and shared, so two downloads must
 * not overlap. The queries don't read that state: they go through Localization to its index and
 * language objects, and answer empty results when no settings are loaded.
 */
#include "presentation/localisation/LocalizationImporter.h"

#include <memory>

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "presentation/localisation/CsvReader.h"
#include "presentation/localisation/IndexObject.h"
#include "presentation/localisation/Localization.h"

namespace Lexicana {

namespace {
const engine::AutoReset kReset{engine::QualifiedTypeName<Lexicana::LocalizationImporter>(),
                               [] { LocalizationImporter::ResetForTests(); }};
}  // namespace

void LocalizationImporter::ResetForTests() {
    listLanguages.clear();
    indexLanguages.clear();
    listLanguagesChecked = false;
    newCSV.clear();
    InputFiles.clear();
    failedSheets.clear();
}

// HasInstance loads the settings asset on first use, so this check is also what triggers the
// loading.
void LocalizationImporter::Initialize() {
    if (!Localization::HasInstance())
        engine::Debug::LogError("Could not find a Localization Settings file in Resources.");
}

void LocalizationImporter::Refresh() {
    Initialize();
    // Initialize only logs when the settings are absent, so the check is repeated before the
    // instance is used.
    if (Localization::HasInstance()) Localization::Instance()->InvokeOnLocalize();
}

// The document is taken by value, so the coroutine keeps its own copy across the suspensions. A
// sheet that fails is recorded and skipped rather than ending the import, so `done` may receive a
// partial text, or an empty one when no sheet arrived.
engine::Routine LocalizationImporter::Download(LocalizationDocument document,
                                               std::function<void(std::string)> done,
                                               GoogleDownload::Progressbar progressbar) {
    // Each download starts from nothing, so a second import never repeats the first one's rows.
    listLanguagesChecked = false;
    listLanguages.clear();
    indexLanguages.clear();
    newCSV.clear();
    failedSheets.clear();
    int merged = 0;
    // Declared outside the loop and named, not temporaries of the awaited call: locals of a
    // loop body are not reliably kept across a suspension by every compiler we build with.
    auto result = std::make_shared<std::optional<std::string>>();
    // The callback holds its own share of `result`, so the slot it writes to lives as long as the
    // callback does.
    GoogleDownload::Done receive = [result](std::optional<std::string> text) { *result = std::move(text); };
    for (size_t i = 0; i < document.sheets.size(); ++i) {
        const LocalizationDocument::sheet sheet = document.sheets[i];
        if (!sheet.enabled) continue;
        // Without this, a download that ends without calling back would leave the previous sheet's
        // text here, and it would be merged twice.
        result->reset();
        co_await GoogleDownload::DownloadSheet(document.docsId, sheet.gid, receive, progressbar);
        if (!*result || (*result)->empty()) {
            failedSheets.push_back(sheet.name);
            engine::Debug::LogError("Lexicana import: the sheet \"" + sheet.name + "\" was skipped");
            continue;
        }
        CheckDocument(**result);
        ++merged;
    }
    if (!failedSheets.empty()) {
        engine::Debug::LogWarning("Lexicana import: merged " + std::to_string(merged) +
                                  " sheet(s); skipped " + engine::text::Join(", ", failedSheets));
    }
    if (done) done(newCSV);
}

// Quotes a cell only where the reader would otherwise misread it, doubling the quotes inside: a,b
// becomes "a,b" and 5" becomes "5""".
std::string LocalizationImporter::QuoteCell(const std::string& cell) {
    // The reader drops the blanks that start a line, so a key starting with one is quoted.
    const bool leadingBlank =
        !cell.empty() && std::string_view(" \t\v\f").find(cell[0]) != std::string_view::npos;
    if (!leadingBlank && cell.find_first_of("\",\r\n") == std::string::npos) return cell;
    return "\"" + engine::text::Replace(cell, "\"", "\"\"") + "\"";
}

// The first sheet with rows sets the column order and goes in verbatim, header included. Later
// sheets lose their header and have their cells rearranged to that order. With key,en,de first and
// then key,de,en, indexLanguages is {2, 1}, so the row HELLO,Hallo,Hi is written as
// HELLO,Hi,Hallo. If the second sheet has just key,de, it is {-1, 1}, and HELLO,Hallo becomes
// HELLO,,Hallo.
void LocalizationImporter::CheckDocument(const std::string& text) {
    indexLanguages.clear();
    const auto rows = CsvReader::Parse(text);
    // Returning before listLanguagesChecked is set leaves the next sheet that has rows to supply
    // the header.
    if (rows.empty()) return;  // nothing to merge: an empty sheet adds no line
    std::string piece;
    if (!listLanguagesChecked) {
        listLanguagesChecked = true;
        // Column 0 holds the keys, so the languages start at 1.
        for (size_t i = 1; i < rows[0].size(); ++i) {
            listLanguages.push_back(rows[0][i]);
            engine::Debug::Log(rows[0][i]);
        }
        piece = text;
    } else {
        const auto& header = rows[0];
        for (const auto& name : listLanguages) {
            // A language this sheet lacks keeps its column, empty: shifting the others left
            // would file each text under the wrong language.
            int found = -1;
            for (size_t i = 0; i < header.size(); ++i) {
                // Names must match exactly, case included; of duplicate columns the first is used.
                if (header[i] == name) {
                    found = static_cast<int>(i);
                    engine::Debug::Log(std::to_string(i) + " " + name);
                    break;
                }
            }
            if (found < 0)
                engine::Debug::LogWarning("Lexicana import: a sheet has no column \"" + name +
                                          "\"; its cells are empty");
            indexLanguages.push_back(found);
        }
        engine::Debug::Log(std::to_string(indexLanguages.size()));
        std::vector<std::string> lines;
        for (size_t r = 1; r < rows.size(); ++r) {
            const auto& row = rows[r];
            std::vector<std::string> cells{QuoteCell(row.empty() ? std::string() : row[0])};
            for (int position : indexLanguages) {
                // A short row has empty cells where it ends.
                const auto p = static_cast<size_t>(position);
                // The sign is tested first because -1, cast to size_t, is a huge number and no
                // valid column.
                cells.push_back(QuoteCell(position >= 0 && p < row.size() ? row[p] : std::string()));
            }
            lines.push_back(engine::text::Join(",", cells));
        }
        piece = engine::text::Join("\n", lines);
    }
    // The line break goes between pieces, so the merged text doesn't start with a blank line.
    newCSV = newCSV.empty() ? piece : newCSV + "\n" + piece;
}

std::vector<std::string> LocalizationImporter::GetKeys() { return Localization::GetKeys(); }

int LocalizationImporter::languagesLenght() {
    const Localization* settings = Localization::HasInstance() ? Localization::Instance() : nullptr;
    return settings && settings->IsConfigured() ? static_cast<int>(settings->Index()->Language.size()) : 0;
}

// The reference points into the index's own row or to the shared EmptyList, so copy the list if it
// must outlive the index.
const std::vector<std::string>& LocalizationImporter::GetCommands(const std::string& key) {
    if (key.empty() || !Localization::HasInstance()) return EmptyList;
    const Localization* settings = Localization::Instance();
    if (!settings->IsConfigured()) return EmptyList;
    const auto* row = settings->Index()->GetParameters(key);
    return row ? *row : EmptyList;
}

std::string LocalizationImporter::GetAllText(bool fallbackOnly) {
    if (!Localization::HasInstance()) return {};
    const Localization* settings = Localization::Instance();
    const LanguageObject* lang =
        fallbackOnly ? settings->FallbackLanguageObject() : settings->SelectedLanguageObject();
    return lang ? lang->GetAllTexts() : std::string();
}

namespace {

// Lists the keys that `keep` accepts, in index order. A key without a text in `lang` stays in the
// list with an empty one, and a null `lang` gives that for every accepted key.
LocalizationImporter::KeyTexts Collect(const LanguageObject* lang,
                                       const std::function<bool(const std::string&)>& keep) {
    LocalizationImporter::KeyTexts out;
    if (!Localization::HasInstance()) return out;
    const Localization* settings = Localization::Instance();
    if (!settings->IsConfigured()) return out;
    const auto& keys = settings->Index()->Keys;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!keep(keys[i])) continue;
        // A key's position in the index is also the number its text is looked up by, so `i` must
        // count the skipped keys too.
        const std::string* text = lang ? lang->GetText(static_cast<int32_t>(i)) : nullptr;
        out.emplace_back(keys[i], text ? *text : std::string());
    }
    return out;
}

const LanguageObject* Selected() {
    return Localization::HasInstance() ? Localization::Instance()->SelectedLanguageObject() : nullptr;
}

}  // namespace

LocalizationImporter::KeyTexts LocalizationImporter::GetAllKeys(bool fallbackOnly) {
    const LanguageObject* lang =
        Localization::HasInstance()
            ? (fallbackOnly ? Localization::Instance()->FallbackLanguageObject() : Selected())
            : nullptr;
    return Collect(lang, [](const std::string&) { return true; });
}

// Matches keys, not texts, and ignores case by lowering both sides. The texts come from the
// selected language, without falling back.
LocalizationImporter::KeyTexts LocalizationImporter::GetLanguagesStartsWith(const std::string& key) {
    const std::string lower = engine::text::ToLowerInvariant(key);
    return Collect(Selected(), [&](const std::string& k) {
        return engine::text::StartsWith(engine::text::ToLowerInvariant(k), lower);
    });
}

LocalizationImporter::KeyTexts LocalizationImporter::GetLanguagesContains(const std::string& key) {
    const std::string lower = engine::text::ToLowerInvariant(key);
    // Capturing by reference is sound because Collect finishes calling the filter before `lower`
    // goes out of scope.
    return Collect(Selected(), [&](const std::string& k) {
        return engine::text::Contains(engine::text::ToLowerInvariant(k), lower);
    });
}

bool LocalizationImporter::IsLineBreak(std::string_view text) { return IndexObject::IsLineBreak(text); }

}  // namespace Lexicana

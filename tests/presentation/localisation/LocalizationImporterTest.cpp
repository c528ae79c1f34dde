#include "presentation/localisation/LocalizationImporter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/startup/RoutineHostComponent.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/StaticsTest.h"
#include "presentation/localisation/CsvReader.h"
#include "presentation/localisation/TsvReader.h"

namespace {

using Lexicana::CsvReader;
using Lexicana::LocalizationDocument;
using Lexicana::LocalizationImporter;
using Lexicana::TsvReader;
using Rows = std::vector<std::vector<std::string>>;

TEST(CsvReaderTest, QuotesCommasAndLineBreaks) {
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
    };
    const Case cases[] = {
        {"three and two fields", "a,b,c\r\nd,e", {{"a", "b", "c"}, {"d", "e"}}},
        {"doubled quote", R"(k,"say ""hi""")", {{"k", R"(say "hi")"}}},
        {"comma and line break inside quotes",
         "k,\"one, two\nthree\"\nx,y",
         {{"k", "one, two\nthree"}, {"x", "y"}}},
        {"trailing comma", "a,b,", {{"a", "b", ""}}},
        {"blank line and leading blanks", "a,b\n\n   c,d", {{"a", "b"}, {"c", "d"}}},
        {"lone carriage returns", "a\rb", {{"a"}, {"b"}}},
        // A final line break ends the last row; it is no part of the last cell.
        {"trailing line break", "a,b\n", {{"a", "b"}}},
        {"single cell ending in a blank", "a,b\nkey ", {{"a", "b"}, {"key "}}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvReader::Parse(c.text), c.rows) << c.name;
}

// A last row whose quoted cell never closes is kept as read, with a warning; never dropped.
class CsvEndTest : public engine::testing::StaticsTest {};

TEST_F(CsvEndTest, AnUnterminatedQuoteInTheLastRowIsKeptWithAWarning) {
    EXPECT_EQ(CsvReader::Parse("key,en\nK1,\"never closed"), (Rows{{"key", "en"}, {"K1", "never closed"}}));
    int warnings = 0;
    for (const auto& line : engine::Debug::CapturedLines())
        warnings += line.type == engine::LogType::Warning &&
                    line.text.find("inside a quoted cell") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    engine::Debug::ClearCaptured();
    EXPECT_EQ(CsvReader::Parse("key,en\nK1,\"closed\""), (Rows{{"key", "en"}, {"K1", "closed"}}));
    EXPECT_TRUE(engine::Debug::CapturedLines().empty());
}

TEST(TsvReaderTest, TabsSplitAndQuotesMeanNothing) {
    EXPECT_EQ(TsvReader::Parse("key\ten\nK1\t\"a, b\"\r"), (Rows{{"key", "en"}, {"K1", "\"a, b\"\r"}}));
    EXPECT_EQ(TsvReader::Parse("a\tb\n"), (Rows{{"a", "b"}, {""}}));
}

// A spreadsheet on a loopback server: sheets by gid, and a count of requests per gid.
class ImportTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server_.Get(
            "/spreadsheets/d/doc-1/export", [this](const httplib::Request& req, httplib::Response& res) {
                const std::string gid = req.get_param_value("gid");
                ++requests_[gid];
                if (gid == "1") res.set_content(kSheet1, "text/csv");
                if (gid == "2") res.set_content(kSheet2, "text/csv");
                if (gid == "3") res.set_content("<!DOCTYPE html><html>Sign in</html>", "text/html");
                if (gid == "4") res.set_content("key,en\nNEVER,asked", "text/csv");
                if (gid == "5") {
                    res.status = 500;
                    res.set_content("key,en\nERR,not a sheet", "text/csv");
                }
                if (gid == "6")
                    res.set_content("\xEF\xBB\xBF \r\n<!DOCTYPE html><html>Sign in</html>", "text/html");
            });
        server_.Start();
        server_.PointSetting("localisation.spreadsheetHost");
        host_ = engine::GameObject::Create("Importer")->AddComponent<RoutineHostComponent>();
    }

    // Frames run in real time here: the answers come from another thread. The bound is only
    // there to end a broken run, generous for a busy machine.
    bool WaitFor(const std::function<bool()>& done, double seconds = 120) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::optional<std::string> Import(const LocalizationDocument& document,
                                      Lexicana::GoogleDownload::Progressbar progress = nullptr) {
        auto merged = std::make_shared<std::optional<std::string>>();
        host_->StartRoutine(LocalizationImporter::Download(
            document, [merged](std::string text) { *merged = std::move(text); }, std::move(progress)));
        EXPECT_TRUE(WaitFor([&] { return merged->has_value(); }));
        return *merged;
    }

    static LocalizationDocument Document() {
        LocalizationDocument doc;
        doc.docsId = "doc-1";
        doc.sheets = {{"main", "1", true}, {"html", "3", true}, {"more", "2", true}, {"off", "4", false}};
        return doc;
    }

    static constexpr const char* kSheet1 =
        "key,en,es\r\n"
        "HELLO,\"Hello, farmer\",\"Hola, granjero\"\r\n"
        "QUOTE,\"She said \"\"hi\"\"\",\"Dijo \"\"hola\"\"\"\r\n"
        "LINES,\"one\ntwo\",\"uno\ndos\"";
    // Another order of columns, a column the first sheet lacks, a key with a comma, a carriage
    // return inside a cell.
    static constexpr const char* kSheet2 =
        "key,fr,es,en\n"
        "BYE,Au revoir,Adiós,Bye\n"
        "\"A,B\",x,\"cr\rin\",\"q\"\"\"";

    engine::testing::LoopbackServer server_;
    std::map<std::string, int> requests_;
    RoutineHostComponent* host_ = nullptr;
};

TEST(SheetMergeTest, MissingLanguageGivesEmptyCellsAndKeysKeepTheirBlanks) {
    LocalizationImporter::ResetForTests();
    LocalizationImporter::CheckDocument("key,en,es,fr\nHI,Hi,Hola,Salut");
    // No English here: the Spanish text must stay Spanish.
    LocalizationImporter::CheckDocument("key,fr,es\n\"  PADDED\",Au revoir,Adios\n");
    const Rows expected = {
        {"key", "en", "es", "fr"},
        {"HI", "Hi", "Hola", "Salut"},
        {"  PADDED", "", "Adios", "Au revoir"},
    };
    EXPECT_EQ(CsvReader::Parse(LocalizationImporter::newCSV), expected);
    LocalizationImporter::ResetForTests();
}

TEST_F(ImportTest, SheetsMergeInTheFirstSheetsColumnsAndSurviveAReparse) {
    const auto merged = Import(Document());
    ASSERT_TRUE(merged.has_value());
    const Rows expected = {
        {"key", "en", "es"},
        {"HELLO", "Hello, farmer", "Hola, granjero"},
        {"QUOTE", "She said \"hi\"", "Dijo \"hola\""},
        {"LINES", "one\ntwo", "uno\ndos"},
        {"BYE", "Bye", "Adiós"},
        {"A,B", "q\"", "cr\rin"},
    };
    EXPECT_EQ(CsvReader::Parse(*merged), expected);

    // The HTML page is skipped and reported; the disabled sheet is never asked for.
    ExpectLog("Google sheet could not be downloaded.\nURL:/spreadsheets/d/doc-1/export?format=csv&gid=3",
              engine::LogType::Error);
    EXPECT_EQ(LocalizationImporter::failedSheets, std::vector<std::string>{"html"});
    EXPECT_EQ(requests_.count("4"), 0u);
    for (const auto& line : LogLines())
        EXPECT_EQ(line.text.find("127.0.0.1"), std::string::npos) << line.text;

    // A second import starts afresh instead of appending to the first.
    EXPECT_EQ(Import(Document()), merged);
}

// An error status is a failed sheet whatever its body, and a sign-in page behind a byte-order
// mark and blanks is still recognised.
TEST_F(ImportTest, ErrorStatusesAndDisguisedPagesAreFailedSheets) {
    LocalizationDocument doc = Document();
    doc.sheets = {{"main", "1", true}, {"error", "5", true}, {"page", "6", true}};
    const auto merged = Import(doc);
    ASSERT_TRUE(merged.has_value());
    EXPECT_EQ(LocalizationImporter::failedSheets, (std::vector<std::string>{"error", "page"}));
    const Rows rows = CsvReader::Parse(*merged);
    EXPECT_EQ(rows.size(), 4u);
    ExpectLog("HTTP status 500", engine::LogType::Error);
}

TEST_F(ImportTest, CancelledAndUnreachableSheetsAreSkipped) {
    LocalizationDocument doc = Document();
    doc.sheets = {{"main", "1", true}, {"more", "2", true}};
    int calls = 0;
    // Cancels the first sheet at once; lets the second through.
    const auto merged = Import(doc, [&](float) { return ++calls == 1; });
    ASSERT_TRUE(merged.has_value());
    EXPECT_EQ(LocalizationImporter::failedSheets, std::vector<std::string>{"main"});
    EXPECT_EQ(CsvReader::Parse(*merged).front(), (std::vector<std::string>{"key", "fr", "es", "en"}));

    server_.Stop();
    EXPECT_EQ(Import(doc), std::string());
    EXPECT_EQ(LocalizationImporter::failedSheets, (std::vector<std::string>{"main", "more"}));
}

}  // namespace

/*
 * Fetches one spreadsheet sheet as CSV text in a routine that polls the HTTP request once per
 * frame. DownloadSheet builds the address, reports progress while it waits, then checks the
 * response and the start of its body before handing the text on. Each way out calls done once, if
 * it is set, with the text or with nothing; a cancel and a failure look the same to the caller.
 */
#include "presentation/localisation/GoogleDownload.h"

#include <string_view>

#include <memory>

#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "engine/net/HttpClient.h"

namespace Lexicana {

std::string GoogleDownload::SheetAddress(const std::string& docsId, const std::string& sheetId,
                                         const std::string& range) {
    using engine::net::HttpClient;
    // Ids come from the document asset; escaped, they can only ever name the one sheet.
    std::string address =
        engine::text::Format(ExportPath, HttpClient::Escape(docsId), HttpClient::Escape(sheetId));
    if (!range.empty()) address += "&range=" + HttpClient::Escape(range);
    return address;
}

// The parameters are taken by value so that they live in the routine's frame across the waits;
// references could dangle after the first suspension.
engine::Routine GoogleDownload::DownloadSheet(std::string docsId, std::string sheetId, Done done,
                                              Progressbar progressbar, std::string range) {
    auto finish = [&done](std::optional<std::string> text) {
        if (done) done(std::move(text));
    };
    // Asked before the request exists, so a cancel here sends nothing.
    if (progressbar && progressbar(0.0f)) {
        finish(std::nullopt);
        co_return;
    }
    const std::string address = SheetAddress(docsId, sheetId, range);
    auto request = engine::net::HttpClient::GetText(HostSetting, address, {}, nullptr);
    while (!request->isDone()) {
        if (progressbar && progressbar(request->progress())) {
            request->Cancel();
            finish(std::nullopt);
            co_return;
        }
        co_await engine::NextFrame{};
    }
    // The loop ends without reporting the finished state, so it is passed on here; a cancel still
    // counts although the request is done.
    if (progressbar && progressbar(request->progress())) {
        finish(std::nullopt);
        co_return;
    }
    const auto& response = request->response();
    // The address is logged without its host: hosts are settings and stay out of logs.
    if (!response.ok()) {
        const std::string why = response.error == engine::net::HttpError::None
                                    ? "HTTP status " + std::to_string(response.status)
                                    : response.errorMessage;
        engine::Debug::LogError("Google sheet could not be downloaded.\nURL:" + address + "\n" + why);
        finish(std::nullopt);
        co_return;
    }
    // A sign-in or error page instead of the sheet, also behind a byte-order mark or blanks.
    std::string_view head = response.text;
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    while (!head.empty() &&
           (head.front() == ' ' || head.front() == '\t' || head.front() == '\r' || head.front() == '\n'))
        head.remove_prefix(1);
    // rfind from position 0 tests only the prefix, so "<html" further inside a cell does not
    // reject the sheet.
    if (head.rfind("<!", 0) == 0 || head.rfind("<html", 0) == 0 || head.rfind("<HTML", 0) == 0) {
        engine::Debug::LogError("Google sheet could not be downloaded.\nURL:" + address + "\n" +
                                response.text);
        finish(std::nullopt);
        co_return;
    }
    // head was only a view for the test: the text goes on with any byte-order mark and leading
    // blanks intact.
    finish(response.text);
}

}  // namespace Lexicana

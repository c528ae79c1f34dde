#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/runtime/Routine.h"

// Downloads one sheet of an online spreadsheet as comma-separated text, over the engine's HTTP
// client. The host is the setting "localisation.spreadsheetHost".
namespace Lexicana {

class GoogleDownload {
public:
    static constexpr const char* HostSetting = "localisation.spreadsheetHost";
    static constexpr const char* ExportPath = "/spreadsheets/d/{0}/export?format=csv&gid={1}";

    // Answers true to cancel; called with the progress (0..1) every frame of the download.
    using Progressbar = std::function<bool(float)>;
    // The sheet's text, or nothing for a cancel or a failure (logged).
    using Done = std::function<void(std::optional<std::string>)>;

    // Resumable routine; start it on a component (StartRoutine) or await it from another.
    static engine::Routine DownloadSheet(std::string docsId, std::string sheetId, Done done,
                                         Progressbar progressbar, std::string range = {});
    // The path and query asked for (no host).
    static std::string SheetAddress(const std::string& docsId, const std::string& sheetId,
                                    const std::string& range);
};

}  // namespace Lexicana

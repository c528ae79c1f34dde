#pragma once

#include <string>
#include <vector>

#include "engine/base/JsonUtility.h"

// One online spreadsheet the localisation texts are authored in, and the sheets to import from
// it (import tooling only).
namespace Lexicana {

class LocalizationDocument {
public:
    struct sheet {
        std::string name;
        std::string gid;  // the sheet's identifier within the spreadsheet
        bool enabled = false;

        const std::string& Name() const { return name; }
        const std::string& Gid() const { return gid; }
        bool Enabled() const { return enabled; }
    };

    std::string docsId;
    std::vector<sheet> sheets;
    bool downloadOnStart = false;

    const std::string& DocsId() const { return docsId; }
    const std::vector<sheet>& SheetId() const { return sheets; }
    bool DownloadOnStart() const { return downloadOnStart; }
    int amountEnabledSheets() const {
        int count = 0;
        for (const auto& s : sheets) count += s.enabled ? 1 : 0;
        return count;
    }
};
ENGINE_RECORD(LocalizationDocument::sheet, name, gid, enabled)
ENGINE_RECORD(LocalizationDocument, docsId, sheets, downloadOnStart)

}  // namespace Lexicana

// Feeds arbitrary text to the substitution of localised texts, with the rest of the input as
// arguments. It may not crash or hang; a text without a form comes back as it is, and no text
// grows past the size cap by more than one argument.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "fuzz/FuzzCheck.h"
#include "presentation/localisation/Localization.h"

using Lexicana::Localization;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::logEnabled = false;
    (void)fuzz::Folder();  // an empty asset folder: no localisation asset, every key unknown
    const std::string all(fuzz::Text(data, size));
    // The text, then arguments, separated by NUL bytes.
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t nul; (nul = all.find('\0', start)) != std::string::npos; start = nul + 1)
        parts.push_back(all.substr(start, nul - start));
    parts.push_back(all.substr(start));
    const std::string text = parts.front();
    Lexicana::LocalizationValues arguments;
    size_t longest = 0;
    for (size_t i = 1; i < parts.size(); ++i) {
        arguments.emplace_back(parts[i]);
        longest = std::max(longest, parts[i].size());
    }

    const std::string out = Localization::SubstituteVariables(text, arguments);
    if (text.find('{') == std::string::npos) fuzz::Check(out == text, "plain text unchanged");
    // Every form is replaced by at most an argument or its own bracketed name.
    fuzz::Check(out.size() <= text.size() * (longest + 3) + 64, "bounded");
    (void)Localization::Get(text, arguments);
    (void)Localization::GetFormat(text, arguments);
    return 0;
}

#pragma once

#include <string>
#include <string_view>

// Where the generated key classes find their values: the settings ("keys.<namespace>.<field>",
// the namespace "global" for the class outside any namespace), so no key, token, id or link is
// built into the code. Each value is read once, on first use, and then stays as it was for the
// run. Values are never logged.
class KeySettings {
public:
    static const std::string& Get(std::string_view keyNamespace, std::string_view field);
    static void Reset();
};

#define SUNNYACRE_KEY(ns, field) \
    static const std::string& field() { return ::KeySettings::Get(ns, #field); }

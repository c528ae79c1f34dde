#pragma once

#include <string>
#include <utility>

#include "presentation/localisation/LocalizationValue.h"

// A text key (and its format arguments) held by code, looked up whenever its text is asked for.
namespace Lexicana {

class LocalizedString {
public:
    LocalizedString() = default;
    explicit LocalizedString(std::string k) : key(std::move(k)) {}

    std::string key;
    LocalizationValues parameters;

    const std::string& Key() const { return key; }
    void SetKey(std::string value) { key = std::move(value); }
    const LocalizationValues& Parameters() const { return parameters; }
    void ClearParameters() { parameters.clear(); }
    void AddParameter(LocalizationValue value) { parameters.push_back(std::move(value)); }

    // The key's text in the selected language, formatted with the parameters when there are any.
    std::string Text() const;
    std::string ToString() const { return Text(); }
    operator std::string() const { return Text(); }  // NOLINT: used where a text is expected
};

// Marks fields the editor shows with a key picker; no behaviour.
struct LocalizedStringAttribute {};

}  // namespace Lexicana

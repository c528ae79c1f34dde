#pragma once

#include <optional>
#include <string>

#include "engine/base/Guid.h"

// One stored player value: the variable's GUID and its value text (absent when the saved
// element had none).
class UserVariableBase {
public:
    UserVariableBase() = default;
    UserVariableBase(std::string id, std::optional<std::string> text)
        : idVariable(std::move(id)), value(std::move(text)) {}

    // The GUID text parsed; a malformed text is a FormatException.
    engine::Guid IdVariable() const { return engine::Guid::Parse(idVariable); }
    void SetIdVariable(const engine::Guid& id) { idVariable = id.ToString(); }

    // Ordinal order of the GUID texts: -1, 0 or 1.
    int CompareTo(const UserVariableBase& other) const {
        const int c = idVariable.compare(other.idVariable);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }

    std::string idVariable;
    std::optional<std::string> value;
};

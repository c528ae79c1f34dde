#pragma once

namespace Lexicana {

// Anything that shows localised text and must redraw when the language changes.
class ILocalize {
public:
    virtual ~ILocalize() = default;
    virtual void OnLocalize() = 0;
};

}  // namespace Lexicana

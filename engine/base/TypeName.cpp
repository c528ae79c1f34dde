/*
 * Turns type_info into readable names: the C++ ABI demangler supplies the full name, and TypeName
 * trims the outer qualification from it in one left-to-right scan.
 */
#include "engine/base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the deleter has to be std::free rather than
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeName(const std::type_info& type) {
    const std::string full = QualifiedTypeName(type);
    // Drop the qualification of the outermost name only: cut after the last "::" outside <...>.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // Later matches overwrite earlier ones: a::b::C<d::E> sets start to 3, then 6, leaving
            // C<d::E>.
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

}  // namespace engine

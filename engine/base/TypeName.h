#pragma once

#include <string>
#include <typeinfo>

// A type's own name as the game prints it in logs and debug texts: the class name without its
// namespaces ("kxt::KXTValue<int>" gives "KXTValue<int>"). Template arguments keep their own
// qualification.
namespace engine {

std::string TypeName(const std::type_info& type);

// The whole demangled name, namespaces included ("kxt::KXTValue<int>"), as log lines about
// exceptions and missing methods print it; the compiler's own name where it cannot be demangled.
std::string QualifiedTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

// What resets and frame stages are registered under: the owning type's whole name, so that two
// types of one name in different namespaces cannot replace each other's entry.
template <class T>
std::string QualifiedTypeName() {
    return QualifiedTypeName(typeid(T));
}

}  // namespace engine

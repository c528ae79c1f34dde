#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

// The framework's dictionary form of a record (text keys, plain values).
namespace TesseraFramework::Firestore {

using FirestoreValue = std::variant<bool, int64_t, double, std::string>;
using FirestoreDictionary = std::map<std::string, FirestoreValue>;

class IFirestoreSerializable {
public:
    virtual ~IFirestoreSerializable() = default;
    virtual FirestoreDictionary ToDictionary() const = 0;
    virtual void SetData(const FirestoreDictionary& data) = 0;
};

// An integer member: numbers are truncated, anything else (or nothing) gives the fallback.
int64_t ReadInteger(const FirestoreDictionary& data, const std::string& key, int64_t fallback = 0);

}  // namespace TesseraFramework::Firestore

/*
 * Moves values from the old save format into the current value table. Parse first turns the whole
 * JSON text into an OldSave, using exceptions internally to abandon a bad text and returning
 * nullopt to the caller. OnParse then walks each saved collection and variable, finds the same
 * names in the old definition, takes the GUID stored there and hands the old text to the
 * SaveController. Writing starts only after parsing has succeeded, so a malformed text changes
 * nothing.
 */
#include "core/save/OldSaveParser.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "engine/base/Debug.h"
#include "engine/base/Guid.h"
#include "engine/base/Text.h"

namespace {

using Json = nlohmann::json;

// Thrown by the readers below and caught in Parse, so the reason travels up without each reader
// passing an error along.
struct ShapeError {
    std::string what;
};

// The first member whose name matches in any letter case; null when there is none.
const Json* Member(const Json& object, std::string_view name) {
    // The value must be a JSON object, since key() throws on other kinds. Members are visited in
    // sorted key order, so of "DATABASE" and "DataBase" the first one is taken.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (engine::text::EqualsIgnoreCase(it.key(), name)) return &it.value();
    return nullptr;
}

// Returns a required member, with the kind test passed in as a pointer to one of the library's
// is_... methods. The reference points into the parsed document and is valid only as long as that
// document.
const Json& Need(const Json& object, std::string_view name, bool (Json::*kind)() const noexcept,
                 const char* kindName, const std::string& where) {
    const Json* member = Member(object, name);
    if (member == nullptr || !((*member).*kind)()) {
        throw ShapeError{where + "." + std::string(name) + " is missing or not " + kindName};
    }
    return *member;
}

std::vector<std::string> Names(const Json& list, const std::string& where) {
    std::vector<std::string> names;
    for (const auto& item : list) {
        if (!item.is_string()) throw ShapeError{where + " holds something that is not a text"};
        names.push_back(item.get<std::string>());
    }
    return names;
}

// A missing or null member reads as empty text, but a number or other kind rejects the whole save.
std::string Text(const Json& object, std::string_view name, const std::string& where) {
    const Json* member = Member(object, name);
    if (member == nullptr || member->is_null()) return {};
    if (!member->is_string()) throw ShapeError{where + "." + std::string(name) + " is not a text"};
    return member->get<std::string>();
}

// A collection without its two lists (or with something else in their place) reads as empty, so
// the rest of the old save can still be migrated.
OldSave::Collection ReadCollection(const Json& in, const std::string& where) {
    OldSave::Collection collection;
    const Json* keys = Member(in, "m_keys");
    const Json* valueList = Member(in, "m_values");
    if (keys == nullptr || !keys->is_array() || valueList == nullptr || !valueList->is_array()) {
        engine::Debug::LogWarning("The old save's " + where +
                                  " has no m_keys and m_values lists; read as empty");
        return collection;
    }
    // From here on the lists exist, and a wrong item inside them is no longer read as empty: it
    // throws and ends the whole parse.
    collection.m_keys = Names(*keys, where + ".m_keys");
    const Json& values = *valueList;
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string here = where + ".m_values[" + std::to_string(i) + "]";
        if (!values[i].is_object()) throw ShapeError{here + " is not an object"};
        OldSave::MValue2 value;
        if (const Json* type = Member(values[i], "Type"); type != nullptr && type->is_number_integer()) {
            // Numbers outside the 32-bit range are held at its limits, so 3000000000 becomes
            // 2147483647. A missing or non-integer Type leaves 0.
            value.Type =
                static_cast<int32_t>(std::clamp<int64_t>(type->get<int64_t>(), INT32_MIN, INT32_MAX));
        }
        value.defaultData = Text(values[i], "defaultData", here);
        value.idData = Text(values[i], "idData", here);
        collection.m_values.push_back(std::move(value));
    }
    return collection;
}

}  // namespace

std::optional<OldSave> OldSaveParser::Parse(std::string_view text, std::string* error) {
    try {
        const Json doc = Json::parse(text);
        if (!doc.is_object()) throw ShapeError{"the text is not a JSON object"};
        const Json& database = Need(doc, "DataBase", &Json::is_object, "an object", "");
        OldSave save;
        // Names and values are read independently, and their lengths are not compared here;
        // OnParse pairs them up.
        save.DataBase.m_keys =
            Names(Need(database, "m_keys", &Json::is_array, "a list", "DataBase"), "DataBase.m_keys");
        const Json& values = Need(database, "m_values", &Json::is_array, "a list", "DataBase");
        for (size_t i = 0; i < values.size(); ++i) {
            const std::string here = "DataBase.m_values[" + std::to_string(i) + "]";
            if (!values[i].is_object()) throw ShapeError{here + " is not an object"};
            OldSave::MValue value;
            value.Collection = ReadCollection(
                Need(values[i], "Collection", &Json::is_object, "an object", here), here + ".Collection");
            save.DataBase.m_values.push_back(std::move(value));
        }
        return save;
    } catch (const ShapeError& e) {
        if (error != nullptr) *error = e.what;
    } catch (const Json::exception& e) {
        if (error != nullptr) *error = e.what();
    }
    return std::nullopt;
}

bool OldSaveParser::OnParse(std::string_view text, const OldSave& definition) {
    std::string error;
    auto save = Parse(text, &error);
    engine::Debug::Log("JSON:" + std::string(text));
    if (!save) {
        engine::Debug::LogError("The old save \"Collection\" is not in the old format (" + error +
                                "); nothing was migrated from it");
        return false;
    }
    engine::Debug::Log("Save: " + engine::JsonUtility::ToJson(*save));

    SaveController* store = DuvorOvudoreva::SaveManager::SaveScritableFile();
    const auto& names = definition.DataBase.m_keys;
    // Only complete pairs are used: with three names and two values, the third name is ignored.
    // The same holds for the variables inside each collection.
    const size_t collections = std::min(save->DataBase.m_keys.size(), save->DataBase.m_values.size());
    for (size_t c = 0; c < collections; ++c) {
        const std::string& collectionName = save->DataBase.m_keys[c];
        const OldSave::Collection& saved = save->DataBase.m_values[c].Collection;
        const size_t variables = std::min(saved.m_keys.size(), saved.m_values.size());

        auto defined = std::find(names.begin(), names.end(), collectionName);
        const auto definedIndex = static_cast<size_t>(defined - names.begin());
        // The definition's lists may differ in length too, so a name found without a value beside
        // it counts as unknown. When a name occurs twice, the first place is used.
        const bool known = defined != names.end() && definedIndex < definition.DataBase.m_values.size();
        for (size_t v = 0; v < variables; ++v) {
            const std::string& variableName = saved.m_keys[v];
            // The shared end of both messages below; it also closes the quote that each of them
            // opens.
            const std::string tail = collectionName + ":" + variableName +
                                     "\" don't exist in NewCollection File (Or not parse Guid assigned)";
            // Tested inside the loop so that every variable of an unknown collection gets its own
            // log line.
            if (!known) {
                engine::Debug::Log("The Collection \"" + tail);
                continue;
            }
            const OldSave::Collection& oldDefinition = definition.DataBase.m_values[definedIndex].Collection;
            auto match = std::find(oldDefinition.m_keys.begin(), oldDefinition.m_keys.end(), variableName);
            const auto matchIndex = static_cast<size_t>(match - oldDefinition.m_keys.begin());
            if (match == oldDefinition.m_keys.end() || matchIndex >= oldDefinition.m_values.size()) {
                engine::Debug::Log("The Variable \"" + tail);
                continue;
            }
            engine::Guid id;
            // An idData that is not a GUID means the old variable has no target, and it is skipped
            // without a log line.
            if (!engine::Guid::TryParse(oldDefinition.m_values[matchIndex].idData, id)) continue;
            if (!DuvorOvudoreva::SaveManager::ExistPersistentVariable(id) || store == nullptr) continue;
            // The old text is passed on unconverted. The call also marks the table dirty and
            // restarts the save timer, so writing happens later. If two old variables lead to the
            // same GUID, the later one wins.
            store->SetVariableValue(id, saved.m_values[v].defaultData);
        }
    }
    return true;
}

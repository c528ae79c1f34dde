/*
 * Gathers a variable's names, GUID, type code and default in one record. The typed class fills the
 * untyped base in its constructor, so code holding only the base can read the default as text.
 * That text is made once and does not follow later changes to defaultValue.
 */
#pragma once

#include <string>

#include "core/save/PersistentTypeData.h"
#include "core/save/SaveFormats.h"
#include "core/util/genericClass.h"
#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"

// A variable described before it exists in the definition asset (authoring tools, tutorial
// blocks).
class NewVariableGenericInfo {
public:
    virtual ~NewVariableGenericInfo() = default;

    std::string collectionName;
    std::string variableName;
    std::string defValueString;  // the default in its text form
    std::string description;
    engine::Guid idVariable;
    PersistentTypeData::TypeData typeData = PersistentTypeData::TypeData::Int;

protected:
    NewVariableGenericInfo() = default;
};

// T alone picks both the type code and the way the default is turned into text.
template <class T>
class NewVariableInfo : public NewVariableGenericInfo {
public:
    NewVariableInfo(std::string collection, std::string variable, T def, std::string descriptionText,
                    const engine::Guid& id)
        : defaultValue(std::move(def)) {
        collectionName = std::move(collection);
        variableName = std::move(variable);
        description = std::move(descriptionText);
        idVariable = id;
        typeData = PersistentTypeData::GetEnumFromType<T>();
        // A genericClass already carries its text, so it is taken unchanged; other records become
        // JSON.
        if constexpr (std::is_same_v<T, genericClass>) {
            defValueString = defaultValue.value;
        } else if constexpr (SaveFormats::IsPlain<T>) {
            defValueString = SaveFormats::ToText(defaultValue);
        } else {
            defValueString = engine::JsonUtility::ToJson(defaultValue);
        }
    }

    T defaultValue;
};

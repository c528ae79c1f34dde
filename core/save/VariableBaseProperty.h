#pragma once

#include <string>
#include <vector>

#include "core/save/PersistentTypeData.h"

// Field markers of the authoring tools: they tell the editor how to show a field and do
// nothing at run time.

// A field that picks a persistent variable, optionally filtered by collection and type.
struct VariableBaseProperty {
    VariableBaseProperty() = default;
    VariableBaseProperty(std::string variablePropertyName, bool filterByCollection, bool filterByType)
        : variableProperty(std::move(variablePropertyName)),
          filterCollection(filterByCollection),
          filterType(filterByType) {}
    VariableBaseProperty(std::vector<std::string> collectionNames,
                         std::vector<PersistentTypeData::TypeData> typeCodes)
        : collections(std::move(collectionNames)), types(std::move(typeCodes)) {}
    VariableBaseProperty(bool autoacompleteOn, bool dropdownOn, bool multipleOn) {
        VariableBasePropertyInitialice(autoacompleteOn, dropdownOn, multipleOn);
    }

    void VariableBasePropertyInitialice(bool autoacompleteOn, bool dropdownOn, bool multipleOn) {
        autoacomplete = autoacompleteOn;
        dropdown = dropdownOn;
        multiple = multipleOn;
    }

    bool multiple = false;
    bool autoacomplete = false;
    bool dropdown = false;
    std::string variableProperty;
    bool filterCollection = false;
    bool filterType = false;
    std::vector<std::string> collections;
    std::vector<PersistentTypeData::TypeData> types;
};

// A text field that holds a date.
struct DateTimeProperty {};

// A text field that holds JSON.
struct JSONProperty {};

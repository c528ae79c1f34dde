/*
 * Fills the asset form of a variable definition and converts it to the value form, writing the
 * GUID as text on the way in and parsing it on the way out.
 */
#include "core/save/VariableDisk.h"

#include "core/save/VariableRev.h"

void VariableDisk::AssignValues(std::string collection, std::string variable, std::string defaultText,
                                PersistentTypeData::TypeData type, std::string descriptionText,
                                const engine::Guid& id) {
    collectionName = std::move(collection);
    variableName = std::move(variable);
    defaultValue = std::move(defaultText);
    typeData = type;
    description = std::move(descriptionText);
    idVariable = id.ToString();
}

VariableDisk::operator VariableRev() const {
    engine::Guid id;
    engine::Guid::TryParse(idVariable, id);
    // The name goes first and the collection fourth here, while AssignValues takes the collection
    // first.
    return VariableRev(variableName, defaultValue, typeData, collectionName, description, id);
}

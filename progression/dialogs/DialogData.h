#pragma once

#include <string>
#include <vector>

#include "engine/base/JsonUtility.h"
#include "engine/storage/ScriptableObject.h"

// One line of a scripted dialog: a localisation key and the text as written, used without key.
struct DialogIntervention {
    std::string dialogText;
    std::string dialogKey;

    // The translation of the key; without a key the written text, logged in red.
    std::string LocalizedDialogText() const;
};
ENGINE_RECORD(DialogIntervention, dialogText, dialogKey)

// A scripted dialog (data "Dialogs/<id>"): its lines in order.
class DialogData : public engine::ScriptableObject {
public:
    std::string dialogId;
    std::vector<DialogIntervention> dialogInterventions;
};
ENGINE_RECORD(DialogData, dialogId, dialogInterventions)

// The placeholders a line may hold.
struct DialogueConstants {
    static constexpr const char* FarmNameDialogueConstant = "[FarmName]";
    static constexpr const char* PlayerNameDialogueConstant = "[PlayerName]";
    // Declared for a pet that does not exist yet: left in the text as written.
    static constexpr const char* PetNameDialogueConstant = "[PetName]";

    // The farm name first, then the player name, both as the profile holds them now.
    static std::string ReplaceDialogueConstants(const std::string& dialogue);
};

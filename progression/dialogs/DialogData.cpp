/*
 * Supplies a line's text in two separate steps, lookup by key and filling in of names;
 * MyDialog::ShownText chains them, so placeholders inside a translation are replaced too.
 */
#include "progression/dialogs/DialogData.h"

#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "presentation/localisation/Localization.h"
#include "progression/profile/PlayerProfileManager.h"

std::string DialogIntervention::LocalizedDialogText() const {
    if (dialogKey.empty()) {
        engine::Debug::Log("<color=red>Missing localization key for dialogue: " + dialogText + "</color>");
        return dialogText;
    }
    return Lexicana::Localization::Get(dialogKey);
}

std::string DialogueConstants::ReplaceDialogueConstants(const std::string& dialogue) {
    PlayerProfileManager* profile = PlayerProfileManager::Instance();
    // Without a profile both names are empty, so the placeholders disappear from the line.
    const std::string farmName = profile != nullptr ? profile->FarmName() : std::string();
    const std::string playerName = profile != nullptr ? profile->PlayerName() : std::string();
    // The second pass works on this result, so the order matters if a farm name itself contains
    // "[PlayerName]".
    const std::string withFarm = engine::text::Replace(dialogue, FarmNameDialogueConstant, farmName);
    return engine::text::Replace(withFarm, PlayerNameDialogueConstant, playerName);
}

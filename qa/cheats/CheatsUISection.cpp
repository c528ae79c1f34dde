/*
 * Ties a popup section to the cheats manager's static result event from Awake until OnDestroy, and
 * passes each result on to the callback set on the section, if there is one.
 */
#include "qa/cheats/CheatsUISection.h"

#include "engine/runtime/GameObject.h"
#include "qa/cheats/CheatsManager.h"

namespace DuvorOvudoreva::Cheats {

void CheatsUISection::Awake() {
    subscription_ = engine::Delegate<void(const std::string&)>::Bind<&CheatsUISection::NotifyResult>(this);
    CheatsManager::OnResultNotifyCheatSystem += subscription_;
    // Stays false for a section whose Awake has not run, so OnDestroy then has nothing to remove.
    subscribed_ = true;
}

void CheatsUISection::Start() {}

void CheatsUISection::OnDestroy() {
    // The popup is made anew per opening: a destroyed section leaves the event.
    if (subscribed_) CheatsManager::OnResultNotifyCheatSystem -= subscription_;
    subscribed_ = false;
}

void CheatsUISection::Enable() { gameObject()->SetActive(true); }

void CheatsUISection::Disable() { gameObject()->SetActive(false); }

void CheatsUISection::NotifyResult(const std::string& result) {
    if (onResultChanged) onResultChanged(result);
}

}  // namespace DuvorOvudoreva::Cheats

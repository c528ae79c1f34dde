/*
 * Keeps one cheat section open at a time and shows the sections' results on a shared text line.
 * Awake collects the sections and connects the handlers, then Start fills the drop-down in the
 * same order, so an option's index is also an index into sections_. A later choice hides the
 * section remembered in lastOpenedSection_ and shows the new one. The menu toggle writes or
 * deletes the preference that CheatsManager reads at its start.
 */
#include "qa/cheats/CheatsController.h"

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/services/SystemInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "qa/cheats/CheatsManager.h"
#include "qa/cheats/CheatsUISection.h"

namespace DuvorOvudoreva::Cheats {

namespace {
// The two events are static and outlive any one controller, so their handlers have to be dropped
// here.
engine::AutoReset resetCheatsController{engine::QualifiedTypeName<CheatsController>(), [] {
                                            CheatsController::OnShow.Clear();
                                            CheatsController::OnClose.Clear();
                                        }};
}  // namespace

void CheatsController::Awake() {
    if (sectionsDropdown)
        sectionsDropdown->onValueChanged.AddListener(
            engine::Delegate<void(int)>::Bind<&CheatsController::OnSectionDropdownChanged>(this));
    if (ShowOnMenu) {
        // Set before the handler is connected, so showing the saved choice asks for no button.
        if (engine::PlayerPrefs::HasKey(CheatsManager::QaMenuKey)) ShowOnMenu->SetIsOn(true);
        ShowOnMenu->onValueChanged.AddListener(
            engine::Delegate<void(bool)>::Bind<&CheatsController::OnMenuToggleChanged>(this));
    }
    sections_.clear();
    // The argument true takes in inactive children as well; the layout leaves all sections but one
    // switched off.
    for (auto* section : gameObject()->GetComponentsInChildren<CheatsUISection>(true)) {
        sections_.emplace_back(section);
        section->onResultChanged = [this](const std::string& result) { OnSectionResultChanged(result); };
    }
}

void CheatsController::Start() {
    if (!sectionsDropdown) return;
    std::vector<std::string> names;
    // A section that is gone still gets an empty entry, otherwise later options would point one
    // section too far.
    for (const auto& section : sections_) names.push_back(section ? section->name : std::string());
    sectionsDropdown->AddOptions(names);
    if (lastOpenedSection_) return;
    sectionsDropdown->SetValue(0);
    // The section the layout shows at first counts as open, so the first change hides it
    // instead of leaving two sections on top of each other.
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i] && sections_[i]->gameObject()->activeSelf()) {
            lastOpenedSection_ = sections_[i];
            // Moves the drop-down to the active section without running the change handler, which
            // would hide and show that same section again.
            sectionsDropdown->SetValueWithoutNotify(static_cast<int>(i));
            break;
        }
}

void CheatsController::OnEnable() {
    engine::Debug::Log("Open");
    OnShow.Invoke();
}

void CheatsController::OnDisable() {
    engine::Debug::Log("Close");
    OnClose.Invoke();
}

void CheatsController::OnSectionDropdownChanged(int sectionIndex) {
    // The old result belongs to the section being left, so the line goes back to the bare prefix.
    OnSectionResultChanged("");
    if (lastOpenedSection_) lastOpenedSection_->Disable();
    // Tested before the cast, since -1 would become a huge index. With four sections 0 to 3 are
    // valid; anything else leaves none open.
    if (sectionIndex < 0 || sectionIndex >= static_cast<int>(sections_.size())) {
        lastOpenedSection_ = nullptr;
        return;
    }
    lastOpenedSection_ = sections_[static_cast<std::size_t>(sectionIndex)];
    if (lastOpenedSection_) lastOpenedSection_->Enable();
}

void CheatsController::OnSectionResultChanged(const std::string& result) {
    if (resultText) resultText->SetText(std::string(ResultPrefix) + result);
}

void CheatsController::OnMenuToggleChanged(bool selection) {
    auto* manager = CheatsManager::Instance();
    if (selection) {
        // Stores the device id and not a plain flag, because CheatsManager::Init shows the button
        // only when the stored value equals this device's id. Without a manager the preference is
        // still saved and counts at the next start.
        engine::PlayerPrefs::SetString(CheatsManager::QaMenuKey,
                                       engine::services::SystemInfo::deviceUniqueIdentifier());
        if (manager) manager->ShowButtonInMenu();
    } else {
        engine::PlayerPrefs::DeleteKey(CheatsManager::QaMenuKey);
        if (manager) manager->HideButtonMenu();
    }
}

}  // namespace DuvorOvudoreva::Cheats

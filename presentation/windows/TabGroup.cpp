/*
 * Keeps one tab selected by listening to the pointer events of the tabs' buttons. SelectedTab is
 * the state everything turns on: SelectTab sets it and shows the tab, while ResetTabs returns the
 * tabs that do not match it to idle. Buttons are compared by pointer, so a tab is identified by
 * its button, not by its place in the list.
 */
#include "presentation/windows/TabGroup.h"

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"

namespace TesseraFramework::UI::Utility {

using TabHandler = engine::Delegate<void(TabButton*)>;

void TabGroup::Start() {
    if (tabs.empty()) return;
    // The strip starts idle with its containers hidden; the default tab, if wanted, is selected
    // only after the routine's wait.
    ResetTabs();
    if (activeDefaultTab) StartRoutine(ActivateDefaultTab());
    for (const Tab& tab : tabs) {
        TabButton* button = tab.tabButton.get();
        if (button == nullptr) {
            engine::Debug::LogError("Tab button should not be null. Check: " + gameObject()->name(), this);
            continue;
        }
        button->OnPointerClick += TabHandler::Bind<&TabGroup::OnTabPointerClick>(this);
        button->OnPointerEnter += TabHandler::Bind<&TabGroup::OnTabPointerEnter>(this);
        button->OnPointerExit += TabHandler::Bind<&TabGroup::OnTabPointerExit>(this);
    }
}

engine::Routine TabGroup::ActivateDefaultTab() {
    co_await engine::WaitForSeconds{timeToActivateDefaultTab};
    // The list is tested again because it may have been emptied during the wait.
    if (!tabs.empty()) SelectTab(tabs[0]);
}

void TabGroup::ResetTabs() {
    for (const Tab& tab : tabs) {
        // A tab without a button is not part of the strip (Start reported it).
        if (!tab.tabButton || IsSelected(tab.tabButton.get())) continue;
        tab.tabButton->SetColor(tabIdle);
        if (tab.tabContainer) tab.tabContainer->SetActive(false);
    }
}

void TabGroup::SelectTab(const Tab& tab) {
    SelectedTab = tab;
    if (tab.tabButton) tab.tabButton->SetColor(tabSelected);
    if (tab.tabContainer) tab.tabContainer->SetActive(true);
}

Tab TabGroup::GetTab(const TabButton* tabButton) const {
    for (const Tab& tab : tabs) {
        if (tab.tabButton.get() == tabButton) return tab;
    }
    return {};
}

void TabGroup::OnTabPointerClick(TabButton* tabButton) {
    // Null is turned away before GetTab, where it would match an entry that has no button.
    if (tabButton == nullptr || IsSelected(tabButton)) return;
    Tab tab = GetTab(tabButton);
    // A button from outside this strip selects nothing.
    if (!tab.tabButton) return;
    SelectTab(tab);
    // Must follow SelectTab: ResetTabs skips whatever SelectedTab names, so run first it would
    // leave the previous tab tinted and its container shown.
    ResetTabs();
}

void TabGroup::OnTabPointerEnter(TabButton* tabButton) {
    // Clears a hover tint still on another tab before this one is tinted; the selected tab keeps
    // its colour.
    ResetTabs();
    if (tabButton != nullptr && !IsSelected(tabButton)) tabButton->SetColor(tabHover);
}

void TabGroup::OnTabPointerExit(TabButton* tabButton) {
    // The selected tab never took the hover tint, so leaving it needs no reset.
    if (!IsSelected(tabButton)) ResetTabs();
}

}  // namespace TesseraFramework::UI::Utility

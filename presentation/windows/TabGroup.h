#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "presentation/windows/TabButton.h"

// A strip of tabs of which one at a time is selected: its button is tinted and its container
// shown, the others idle with their containers hidden; hovering tints a tab until the pointer
// leaves. The profile windows pick a tab by "clicking" its button through OnTabPointerClick.
namespace TesseraFramework::UI::Utility {

struct Tab {
    engine::Ref<TabButton> tabButton;
    // Shown while the tab is selected; a tab may have none.
    engine::Ref<engine::GameObject> tabContainer;
};

class TabGroup : public engine::MonoBehaviour {
public:
    engine::Color tabIdle = engine::Color::white;
    engine::Color tabHover{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color tabSelected{0.0f, 1.0f, 0.0f, 1.0f};
    bool activeDefaultTab = true;
    float timeToActivateDefaultTab = 0.1f;
    std::vector<Tab> tabs;
    Tab SelectedTab;

    void OnTabPointerClick(TabButton* tabButton);
    void OnTabPointerEnter(TabButton* tabButton);
    void OnTabPointerExit(TabButton* tabButton);
    void SelectTab(const Tab& tab);
    void ResetTabs();
    // The first tab whose button is `tabButton`; an empty tab when none is.
    Tab GetTab(const TabButton* tabButton) const;

protected:
    void Start() override;

private:
    engine::Routine ActivateDefaultTab();
    bool IsSelected(const TabButton* tabButton) const { return SelectedTab.tabButton.get() == tabButton; }
};

}  // namespace TesseraFramework::UI::Utility

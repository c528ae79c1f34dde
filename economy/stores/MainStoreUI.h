/*
 * Declares the main store window, its tabs and the colour theme that a tab carries. The window
 * holds the list of tabs and each tab holds a Ref back to the window, which is how a selected tab
 * reaches ActivateFilter. The theme travels the other way: the window reads it from the chosen tab
 * and applies it to its background image.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Texture.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "presentation/windows/MenuWindow.h"

// A tab's colour theme, read by the store background's material.
struct MainStoreBackgroundConfig {
    // These names repeat the key constants in MainStoreUI, and ChangeBackgroundConfig reads the
    // ones there. Keep the two sets equal when a shader property is renamed.
    static constexpr const char* BaseColor01PropertyName = "property_base_color";
    static constexpr const char* BaseColor02PropertyName = "property_base_color_1";
    static constexpr const char* IconColor01PropertyName = "property_icon_color";
    static constexpr const char* PatternTex01PropertyName = "property_patterntex";

    engine::Color BaseColor01{};
    engine::Color BaseColor02{};
    engine::Color IconColor01{};
    std::shared_ptr<engine::Texture> PatternTex01;
};

class MainStoreUI;

// A tab of the main store: shows its page while selected.
class MainStoreButton : public engine::MonoBehaviour {
public:
    // Multiplies the tab's size while it is selected. A deselected tab is set to exactly 1, so a
    // different scale given to its transform is lost.
    float selectedScaleSize = 1.1f;
    engine::Ref<engine::GameObject> storeContainer;
    std::shared_ptr<MainStoreBackgroundConfig> backgroundConfig;
    engine::Ref<MainStoreUI> storeUI;

    // Until this runs storeUI is unset, unless assigned elsewhere, and SelectFilter does nothing.
    void InitButton(MainStoreUI* ui) { storeUI = ui; }
    void EnableButton(bool isEnable);
    void SelectFilter();
};

// The main store "MainStore": tabs of seed, furniture and gem pages; it always opens on the
// first tab.
class MainStoreUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "MainStore";
    static constexpr const char* baseColorKey = "property_base_color";
    static constexpr const char* baseColorKey2 = "property_base_color_1";
    static constexpr const char* iconColorKey = "property_icon_color";
    static constexpr const char* patternTextureKey = "property_patterntex";

    engine::Ref<engine::ui::Image> backgroundImage;
    // Order matters: the first element is the tab that Show selects.
    std::vector<engine::Ref<MainStoreButton>> storeButtons;

    void Show(float animationTime, TesseraFramework::UITransitionType animationType, float showDelay,
              Callback OnComplete = {}) override;
    void EnableFirstFilter();
    void ActivateFilter(MainStoreButton* button);
    void DisableButtons();
    void ChangeBackgroundConfig(const MainStoreBackgroundConfig* config);

protected:
    void Start() override;
};

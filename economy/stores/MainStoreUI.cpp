/*
 * Switches the main store between its tabs and recolours the background to match. Start hands each
 * tab a reference to the window, so a tab's SelectFilter can call back into ActivateFilter. A
 * switch turns all tabs off, turns one on, then writes that tab's theme into the background
 * material.
 */
#include "economy/stores/MainStoreUI.h"

#include "engine/render/Material.h"

void MainStoreButton::EnableButton(bool isEnable) {
    const float scale = isEnable ? selectedScaleSize : 1.0f;
    transform()->SetLocalScale({scale, scale, scale});
    if (storeContainer) storeContainer->SetActive(isEnable);
}

void MainStoreButton::SelectFilter() {
    if (storeUI) storeUI->ActivateFilter(this);
}

void MainStoreUI::Start() {
    for (auto& button : storeButtons)
        if (button) button->InitButton(this);
}

void MainStoreUI::Show(float animationTime, TesseraFramework::UITransitionType animationType, float showDelay,
                       Callback OnComplete) {
    MenuWindow::Show(animationTime, animationType, showDelay, std::move(OnComplete));
    EnableFirstFilter();
}

void MainStoreUI::EnableFirstFilter() {
    // Everything goes off first, so a page shared by two tabs still ends up visible. With no first
    // tab the method stops here and no page is shown.
    DisableButtons();
    if (storeButtons.empty() || !storeButtons.front()) return;
    storeButtons.front()->EnableButton(true);
    ChangeBackgroundConfig(storeButtons.front()->backgroundConfig.get());
}

void MainStoreUI::ActivateFilter(MainStoreButton* button) {
    if (button == nullptr) return;
    DisableButtons();
    button->EnableButton(true);
    ChangeBackgroundConfig(button->backgroundConfig.get());
}

void MainStoreUI::DisableButtons() {
    for (auto& button : storeButtons)
        if (button) button->EnableButton(false);
}

void MainStoreUI::ChangeBackgroundConfig(const MainStoreBackgroundConfig* config) {
    // A tab without a theme keeps the colours of the tab before it.
    if (config == nullptr || !backgroundImage) return;
    const auto& material = backgroundImage->material();
    if (!material) return;
    material->SetColor(baseColorKey, config->BaseColor01);
    material->SetColor(baseColorKey2, config->BaseColor02);
    material->SetColor(iconColorKey, config->IconColor01);
    material->SetTexture(patternTextureKey, config->PatternTex01);
}

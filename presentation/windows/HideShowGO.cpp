#include "presentation/windows/HideShowGO.h"

#include "engine/input/Input.h"

void HideShowGO::Update() {
    if (engine::input::Input::GetKeyDown(engine::input::KeyCode::Escape) && gameObject()->activeSelf() &&
        goToHideOnEscape) {
        goToHideOnEscape->SetActive(false);
    }
}

void HideShowGO::ShowGO() { ShowGO(goToHideOnEscape.get()); }
void HideShowGO::HideGo() { HideGo(goToHideOnEscape.get()); }

void HideShowGO::ShowGO(engine::GameObject* go) {
    if (go != nullptr) go->SetActive(true);
}

void HideShowGO::HideGo(engine::GameObject* go) {
    if (go != nullptr) go->SetActive(false);
}

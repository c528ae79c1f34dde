/*
 * Switches a chosen object off on the back key and gives buttons calls to show or hide either that
 * object or one they pass in.
 */
#include "presentation/windows/HideShowGO.h"

#include "engine/input/Input.h"

void HideShowGO::Update() {
    using engine::input::Input;
    using engine::input::KeyCode;
    // GetKeyDown answers false once an earlier reader has used this press.
    if (Input::GetKeyDown(KeyCode::Escape) && gameObject()->activeSelf() && goToHideOnEscape) {
        Input::ConsumeKey(KeyCode::Escape);
        goToHideOnEscape->SetActive(false);
    }
}

// An unset reference arrives as null, which the overload ignores.
void HideShowGO::ShowGO() { ShowGO(goToHideOnEscape.get()); }
void HideShowGO::HideGo() { HideGo(goToHideOnEscape.get()); }

void HideShowGO::ShowGO(engine::GameObject* go) {
    if (go != nullptr) go->SetActive(true);
}

void HideShowGO::HideGo(engine::GameObject* go) {
    if (go != nullptr) go->SetActive(false);
}

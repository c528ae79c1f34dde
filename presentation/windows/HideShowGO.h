#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// Hides an object when the back key goes down, and shows or hides objects for editor buttons.
// It reads the key on its own, beside the window controller and the popup stack, and leaves
// the press for them too.
class HideShowGO : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> goToHideOnEscape;

    void ShowGO();
    void HideGo();
    void ShowGO(engine::GameObject* go);
    void HideGo(engine::GameObject* go);

protected:
    void Update() override;
};

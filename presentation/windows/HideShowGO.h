#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// Hides an object when the back key goes down, and shows or hides objects for editor buttons.
// It is the last reader of the back key: the popup stack and the window controller read it in
// the input stage first, and it acts only on a press neither used, consuming it when it does.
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

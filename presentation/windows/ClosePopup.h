#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "presentation/windows/MenuPopup.h"

namespace TesseraFramework {

// The close button of a game popup. It ignores clicks for the first InputDelay seconds (so the
// tap that opened the popup cannot close it) and can close the popup by itself after CloseTime
// seconds of game time.
class ClosePopup : public engine::MonoBehaviour {
public:
    bool HasCloseTime = false;
    float CloseTime = 2.0f;
    float InputDelay = 1.0f;
    engine::Ref<MenuPopup> Popup;  // the popup on the same object when not set
    float elapsedTime = 0.0f;
    bool closing = false;

    void OnButtonClick();
    void Close();

protected:
    void OnEnable() override;
    void Update() override;

private:
    MenuPopup* TargetPopup();
};

}  // namespace TesseraFramework

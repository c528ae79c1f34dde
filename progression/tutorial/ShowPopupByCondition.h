#pragma once

#include <string>

#include "engine/runtime/Ref.h"
#include "presentation/windows/MenuPopup.h"
#include "progression/tutorial/ActionByCondition.h"

namespace TesseraFramework::Tutorial {

// Queues a popup when the watched node is true and completes the node when that popup starts
// hiding. The popup queue shows one popup at a time, so a popup due while another shows waits.
class ShowPopupByCondition : public ActionByCondition {
public:
    std::string popupId;

    MenuPopup* showingPopup() const { return _showingPopup.get(); }

protected:
    void _handleWatchedEvent() override;
    void OnDestroy() override;

private:
    void OnPopupStartHiding();
    void Unhook();
    engine::Ref<MenuPopup> _showingPopup;
};

}  // namespace TesseraFramework::Tutorial

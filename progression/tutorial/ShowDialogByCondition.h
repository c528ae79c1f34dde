#pragma once

#include <memory>

#include "engine/base/Event.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "presentation/windows/UITransitionType.h"
#include "progression/dialogs/DialogData.h"
#include "progression/dialogs/DialogUI.h"
#include "progression/tutorial/ActionByCondition.h"

namespace TesseraFramework::Tutorial {

// Plays a tutorial dialog in the window "Dialog" when the watched node is true, and completes
// the node when that window starts hiding (the player continued past the last line). A dialog
// due while another one shows is dropped until the node changes again.
class ShowDialogByCondition : public ActionByCondition {
public:
    float showDelay = 0.3f;
    bool hideOtherWindows = false;
    UITransitionType transitionType = UITransitionType::Default;
    std::shared_ptr<DialogData> dialogData;
    // Raised showDelay seconds after the window was asked to show.
    engine::Event<void()> OnShowDialogEvent;
    // Raised once the node has been completed, after everything its completion set off.
    engine::Event<void()> OnHideDialogEvent;

    // The "Dialog" window, looked up once and kept (none while the window is of another kind).
    DialogUI* dialogUI();

protected:
    void _handleWatchedEvent() override;
    void OnDestroy() override;

private:
    engine::Routine ShowRoutine();
    void OnDialogStartHiding();
    void Unhook();
    engine::Ref<DialogUI> _dialogUI;
    engine::Ref<DialogUI> hooked_;
};

}  // namespace TesseraFramework::Tutorial

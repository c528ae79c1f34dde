#pragma once

#include <memory>
#include <string>

#include "engine/runtime/Ref.h"
#include "engine/ui/Text.h"
#include "presentation/windows/MenuWindow.h"
#include "progression/dialogs/DialogData.h"
#include "progression/dialogs/MyDialog.h"

// The dialog window "Dialog": plays its script line by line; continue skips the typing, moves
// to the next line or closes the window.
class DialogUI : public TesseraFramework::MenuWindow {
public:
    static constexpr const char* kWindowId = "Dialog";
    static constexpr const char* DIALOG_UI_ID = "DialogUI";

    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> dialogText;

    const std::shared_ptr<DialogData>& MyDialogData() const { return myDialogData; }
    MyDialog* Dialog() const { return myDialog.get(); }

    void SetDialog(std::shared_ptr<DialogData> dialogData) { myDialogData = std::move(dialogData); }
    void OnClickContinue();
    void OnUpdateDialogText(const std::string& text);
    void Initialize() override;

private:
    void OnStartShowing();
    void OnFinishShowing();
    void OnStartHiding();
    void OnFinishHiding() {}

    std::shared_ptr<DialogData> myDialogData;
    engine::Ref<MyDialog> myDialog;
};

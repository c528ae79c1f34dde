#pragma once

#include <cstdint>
#include <memory>

#include "progression/dialogs/DialogData.h"
#include "progression/tutorial/Conditional.h"

// When a dialog line starts or ends typing.
enum class DialogWrittingEvent : int32_t { None = 0, OnStartWritting = 1, OnCompleteWritting = 2 };

// Whether the last typing event watched was the given line of the given dialog. It listens from
// its start to its destruction.
class IsDialogWrittingState : public TesseraFramework::Tutorial::Conditional {
public:
    std::shared_ptr<DialogData> targetData;
    int32_t targetIndex = 0;
    DialogWrittingEvent targetEvent = DialogWrittingEvent::None;
    std::shared_ptr<DialogData> lastDialogData;
    int32_t lastDialogIndex = -1;

protected:
    bool _getResult() override;
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnWritting(std::shared_ptr<DialogData> data, int32_t index);
};

// Whether the player finished the first customization of the profile.
class IsFirstTimeCustomizedProfile : public TesseraFramework::Tutorial::Conditional {
protected:
    bool _getResult() override;
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Routine.h"
#include "progression/dialogs/DialogData.h"

// Runs one dialog script: types the current line out one character (code point) at a time, lets
// the player skip the typing or move on, and tells when a line starts and ends typing.
class MyDialog : public engine::MonoBehaviour {
public:
    using WrittingEvent = engine::Event<void(std::shared_ptr<::DialogData>, int32_t)>;

    engine::Event<void(const std::string&)> OnUpdateOuputText;
    static inline WrittingEvent OnStartWritting;
    static inline WrittingEvent OnCompleteWritting;

    float timeBetweenLetters = 0.03f;

    const std::string& DialogID() const { return _dialogID; }
    void DialogID(std::string value) { _dialogID = std::move(value); }
    const std::shared_ptr<::DialogData>& DialogData() const { return _dialogData; }
    int32_t DialogIndex() const { return _dialogIndex; }
    bool IsWriting() const { return _isWriting; }
    bool IsStarted() const { return _isStarted; }
    bool HasNextDialog() const;
    const std::string& OutputText() const { return outputBuilder; }

    // Back to line 0, not started; a line still typing for the previous showing stops first, so
    // a dialog shown again mid-line has one typist.
    void Init(std::shared_ptr<::DialogData> dialogData);
    void StartDialog();
    void NextDialog();
    void SkipDialogue();

private:
    engine::Routine ShowTypeWrittingText(std::string textToDisplay);
    void StopTyping();
    std::string ShownText() const;

    std::string _dialogID;
    std::shared_ptr<::DialogData> _dialogData;
    int32_t _dialogIndex = 0;
    bool _isWriting = false;
    bool _isStarted = false;
    std::string outputBuilder;
    DialogIntervention dialogIntervention;
    engine::RoutineHandle typing_;
};

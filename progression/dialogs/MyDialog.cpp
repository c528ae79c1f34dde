#include "progression/dialogs/MyDialog.h"

#include <algorithm>

#include "engine/base/ResetRegistry.h"

namespace {

// These two events are static and shared by all runners, so their listeners would otherwise
// survive a reset.
const engine::AutoReset kReset{engine::QualifiedTypeName<MyDialog>(), [] {
                                   MyDialog::OnStartWritting.Clear();
                                   MyDialog::OnCompleteWritting.Clear();
                               }};

// Bytes of the UTF-8 sequence led by this byte; a stray continuation byte counts as one.
size_t SequenceLength(unsigned char lead) {
    // Tested from the highest lead byte down: 0xE2 fails the first test and gives 3, while 0xC3
    // falls through to 2.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

bool MyDialog::HasNextDialog() const {
    // With three lines, index 1 has a next one (2 < 3) and index 2 has none (3 < 3 fails).
    return _dialogData && _dialogIndex + 1 < static_cast<int32_t>(_dialogData->dialogInterventions.size());
}

void MyDialog::StopTyping() {
    if (typing_ && typing_.IsRunning()) StopRoutine(typing_);
    typing_ = {};
}

void MyDialog::Init(std::shared_ptr<::DialogData> dialogData) {
    StopTyping();
    _dialogData = std::move(dialogData);
    _dialogIndex = 0;
    _isWriting = false;
    _isStarted = false;
}

std::string MyDialog::ShownText() const {
    return DialogueConstants::ReplaceDialogueConstants(dialogIntervention.LocalizedDialogText());
}

void MyDialog::StartDialog() {
    if (_isStarted) return;
    _isStarted = true;
    // A script without lines has nothing to type: started and done at once, so the window's
    // continue closes it instead of waiting for a start that never comes.
    if (!_dialogData || _dialogData->dialogInterventions.empty()) return;
    // Set before the routine starts: an empty line has nothing to wait for, and setting the flag
    // after such a routine had finished would leave it stuck on true.
    _isWriting = true;
    dialogIntervention = _dialogData->dialogInterventions[static_cast<size_t>(_dialogIndex)];
    outputBuilder.clear();
    typing_ = StartRoutine(ShowTypeWrittingText(ShownText()));
}

void MyDialog::NextDialog() {
    if (!_isStarted || _isWriting || !HasNextDialog()) return;
    _isWriting = true;
    ++_dialogIndex;
    dialogIntervention = _dialogData->dialogInterventions[static_cast<size_t>(_dialogIndex)];
    outputBuilder.clear();
    typing_ = StartRoutine(ShowTypeWrittingText(ShownText()));
}

void MyDialog::SkipDialogue() {
    // The routine must stop before the buffer is replaced, or it would append further characters
    // to the complete text.
    StopTyping();
    outputBuilder = ShownText();
    OnUpdateOuputText.Invoke(outputBuilder);
    _isWriting = false;
    OnCompleteWritting.Invoke(_dialogData, _dialogIndex);
}

engine::Routine MyDialog::ShowTypeWrittingText(std::string textToDisplay) {
    OnStartWritting.Invoke(_dialogData, _dialogIndex);
    size_t at = 0;
    while (at < textToDisplay.size()) {
        // Whole sequences are appended so listeners never receive half a character; the minimum
        // keeps a sequence cut off at the end of the text within bounds.
        const size_t length = std::min(SequenceLength(static_cast<unsigned char>(textToDisplay[at])),
                                       textToDisplay.size() - at);
        outputBuilder.append(textToDisplay, at, length);
        at += length;
        OnUpdateOuputText.Invoke(outputBuilder);
        co_await engine::WaitForSeconds{timeBetweenLetters};
    }
    _isWriting = false;
    OnCompleteWritting.Invoke(_dialogData, _dialogIndex);
}

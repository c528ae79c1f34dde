/*
 * Lets a tester shift the game clock by whole days and hours, clear the shift, or reload the
 * active scene. The offset itself lives in NTimeManager: the section reads it to fill the fields
 * when enabled and writes it when a button is pressed. Both clock lines are rebuilt on each
 * update, so a new offset shows up without any extra refresh.
 */
#include "qa/cheats/TimeCheatsUISection.h"

#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "engine/base/Convert.h"
#include "engine/base/DateTime.h"
#include "engine/base/TimeSpan.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace DuvorOvudoreva::Cheats {

namespace {

// Case matters here: MM is the month and mm the minutes, and hh is the 12-hour clock, which needs
// tt to tell morning from afternoon.
constexpr const char* kClockPattern = "dd/MM/yyyy hh:mm tt";

// Empty counts as 0; anything else must read as a 32-bit integer.
bool ReadField(const engine::ui::InputField* field, int32_t& value) {
    // Set before any return, so a missing or empty field leaves 0 and not an old value.
    value = 0;
    if (field == nullptr || field->text().empty()) return true;
    return engine::Convert::TryParseInt32(field->text(), value);
}

}  // namespace

// The handlers are virtual and called through this, so an override in a derived section is the one
// that runs.
void TimeCheatsUISection::Awake() {
    CheatsUISection::Awake();
    if (overwriteTimeButton)
        overwriteTimeButton->onClick.AddListener(
            engine::Delegate<void()>::Bind(this, [this] { OnOverwriteHoursButtonClick(); }));
    if (resetTimeButton)
        resetTimeButton->onClick.AddListener(
            engine::Delegate<void()>::Bind(this, [this] { OnResetTimeButtonClick(); }));
    if (reloadSceneButton)
        reloadSceneButton->onClick.AddListener(
            engine::Delegate<void()>::Bind(this, [this] { OnReloadSceneButtonClick(); }));
}

void TimeCheatsUISection::Start() { CheatsUISection::Start(); }

// Zero is shown as an empty field, which ReadField turns back into 0. Days and hours are the parts
// of one offset: 1 day and 30 hours entered earlier make 54 hours and come back as 2 and 6.
void TimeCheatsUISection::OnEnable() {
    // The offset a tester set earlier stays: the section shows it rather than clearing it.
    const engine::TimeSpan offset = NTimeManager::OverwrittenTime();
    if (daysInputField)
        daysInputField->SetTextWithoutNotify(offset.Days() != 0 ? std::to_string(offset.Days()) : "");
    if (hoursInputField)
        hoursInputField->SetTextWithoutNotify(offset.Hours() != 0 ? std::to_string(offset.Hours()) : "");
}

// Reads the engine's clock directly, while OverwrittenLine asks NTimeManager, so the two lines can
// be compared.
std::string TimeCheatsUISection::CurrentLine() {
    return "Current: " + engine::DateTime::Now().ToString(kClockPattern);
}

std::string TimeCheatsUISection::OverwrittenLine() {
    return "Overwritten: " + NTimeManager::CurrentTime().ToString(kClockPattern);
}

void TimeCheatsUISection::Update() {
    if (currentTimeText) currentTimeText->SetText(CurrentLine());
    if (overwrittenTimeText) overwrittenTimeText->SetText(OverwrittenLine());
}

void TimeCheatsUISection::OnOverwriteHoursButtonClick() {
    int32_t days = 0;
    int32_t hours = 0;
    // Both fields must read before the clock is touched; one bad field leaves the offset as it
    // was.
    if (!ReadField(daysInputField.get(), days) || !ReadField(hoursInputField.get(), hours)) {
        NotifyResult("Days and hours must be whole numbers");
        return;
    }
    // Negative numbers are accepted: 2 days and -3 hours give 45 hours.
    NTimeManager::OverwriteCurrentTime(engine::TimeSpan::FromHours(static_cast<double>(days) * 24.0 + hours));
    NotifyResult("Time Overwritten");
}

void TimeCheatsUISection::OnResetTimeButtonClick() {
    // A zero offset is how the shift is removed; the fields keep their text until the section is
    // enabled again.
    NTimeManager::OverwriteCurrentTime(engine::TimeSpan::Zero);
    NotifyResult("Time Reset");
}

void TimeCheatsUISection::OnReloadSceneButtonClick() {
    // What the game wrote but the debounce has not handed over yet goes first, so the scene that
    // loads again reads it back.
    if (DuvorOvudoreva::SaveManager::Initialized()) DuvorOvudoreva::SaveManager::Serialize();
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
    NotifyResult("Scene Reloaded");
}

}  // namespace DuvorOvudoreva::Cheats

/*
 * Shows the game clock with its offset in up to two labels and lets a typed number of hours become
 * that offset. The labels are rewritten on each FixedUpdate, so a new offset appears without
 * further notice.
 */
#include "qa/debug/TimeDebug.h"

#include "core/time/NTimeManager.h"
#include "engine/base/Convert.h"
#include "engine/base/Debug.h"
#include "engine/base/TimeSpan.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

std::string TimeDebug::ClockText() {
    const engine::TimeSpan offset = NTimeManager::OverwrittenTime();
    std::string text = NTimeManager::CurrentTime().ToString("yyyy/MM/dd HH:mm:ss") + " (";
    if (offset.Hours() > 0) text += "+";
    return text + offset.ToString() + ")";
}

void TimeDebug::OnEnable() {
    if (!checkTimer) return;
    // The toggle is matched to the label silently, so this does not call ShowTimer.
    checkTimer->SetIsOnWithoutNotify(DateTimeUI && DateTimeUI->gameObject()->activeSelf());
    // OnEnable runs at every activation; the flag keeps ShowTimer from being added again.
    if (toggleWired_) return;
    toggleWired_ = true;
    checkTimer->onValueChanged.AddListener(engine::Delegate<void(bool)>::Bind<&TimeDebug::ShowTimer>(this));
}

void TimeDebug::FixedUpdate() {
    if (!DateTimeUI && !DateTime) return;
    const std::string text = ClockText();
    if (DateTimeUI) DateTimeUI->SetText(text);
    if (DateTime) DateTime->SetText(text);
}

void TimeDebug::OverwriteHours() {
    const std::string text = OverwritenHours ? OverwritenHours->text() : std::string();
    engine::Debug::Log(text);
    int32_t hours = 0;
    // Text that is not a whole number leaves the current offset untouched.
    if (!engine::Convert::TryParseInt32(text, hours)) return;
    engine::Debug::Log(std::to_string(hours));
    NTimeManager::OverwriteCurrentTime(engine::TimeSpan::FromHours(hours));
}

void TimeDebug::ShowTimer(bool value) {
    if (DateTimeUI) DateTimeUI->gameObject()->SetActive(value);
}

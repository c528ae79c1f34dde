/*
 * Counts clicks as they come, while Update judges the run and quits once at fifteen.
 */
#include "core/save/DeleteSaveDataButton.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"

void DeleteSaveDataButton::OnClickDeleteButton() {
    ++clicks_;
    lastClickTime_ = engine::Time::unscaledTime();
}

void DeleteSaveDataButton::Update() {
    if (fired_) return;
    // A pause of exactly 0.7 seconds keeps the run.
    if (engine::Time::unscaledTime() - lastClickTime_ > timeIntoClicks) clicks_ = 0;
    if (clicks_ >= clicksToDelete) {
        engine::Application::Quit();
        clicks_ = 0;
        fired_ = true;
    }
}

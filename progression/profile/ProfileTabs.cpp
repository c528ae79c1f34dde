/*
 * Turns a tab's state into what is drawn, by switching a fixed set of objects on and off. A new
 * state replaces the whole look left by the previous one.
 */
#include "progression/profile/ProfileTabs.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}
}  // namespace

// The bar is recoloured before the state is looked at, so a value outside the three states changes
// the bar but leaves the objects as they were.
void ProfileTabButton::SetState(ProfileTabState state, engine::Color, engine::Color barColor) {
    if (barImage) barImage->SetColor(barColor);
    bool selected = false, deselected = false, done = false;
    switch (state) {
        case ProfileTabState::Selected:
            selected = true;
            break;
        case ProfileTabState::Deselected:
            deselected = true;
            break;
        case ProfileTabState::Done:
            done = true;
            break;
        default:
            return;
    }
    Show(whiteBackground, selected);
    Show(selectedIcon, selected);
    Show(labelName, selected);
    Show(greenBackground, deselected);
    Show(deselectedIcon, deselected);
    Show(redBackground, done);
    Show(doneIcon, done);
}

void InGameProfileTabButton::SetState(ProfileTabState state) {
    // Done has no look among these objects, so the tab keeps its current one.
    if (state != ProfileTabState::Selected && state != ProfileTabState::Deselected) return;
    const bool selected = state == ProfileTabState::Selected;
    Show(redBackground, !selected);
    Show(greenBackground, selected);
    Show(colorIcon, selected);
    Show(redIcon, !selected);
    Show(selectedOutline, selected);
    Show(brownOutline, selected);
}

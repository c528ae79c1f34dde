/*
 * Fills a fixed row of buttons with one page of owned styles at a time. LoadAvailableStyles
 * fetches the list and returns to the first page; the arrows change currentPage and redraw. Button
 * presses are heard only while the display is enabled, and move the selection frame.
 */
#include "progression/profile/PlayerStylesDisplay.h"

#include <algorithm>

#include "engine/base/Delegate.h"
#include "engine/base/Text.h"
#include "progression/profile/PlayerProfileManager.h"

using PressHandler = engine::Delegate<void(PlayerProfileButton*)>;

void PlayerStylesDisplay::Awake() {
    if (nextBtn)
        nextBtn->onClick.AddListener(engine::Delegate<void()>::Bind<&PlayerStylesDisplay::NextPage>(this));
    if (prevBtn)
        prevBtn->onClick.AddListener(
            engine::Delegate<void()>::Bind<&PlayerStylesDisplay::PreviousPage>(this));
}

void PlayerStylesDisplay::OnEnable() {
    for (auto& button : buttons)
        if (button)
            button->ProfileButtonPressed +=
                PressHandler::Bind<&PlayerStylesDisplay::OnAnyButtonPressed>(this);
}

void PlayerStylesDisplay::OnDisable() {
    for (auto& button : buttons)
        if (button)
            button->ProfileButtonPressed -=
                PressHandler::Bind<&PlayerStylesDisplay::OnAnyButtonPressed>(this);
}

int32_t PlayerStylesDisplay::totalPages() const {
    const auto n = static_cast<int32_t>(buttons.size());
    if (n == 0) return 0;
    const auto count = static_cast<int32_t>(availableStyles.size());
    // Rounds up: with 3 buttons, 7 styles give 9 / 3 = 3 pages, 6 give 8 / 3 = 2, and none give 2
    // / 3 = 0.
    return (count + n - 1) / n;
}

void PlayerStylesDisplay::WritePageCount() {
    if (pageCount) pageCount->SetText(engine::text::Format("{0}  /  {1}", currentPage + 1, totalPages()));
}

void PlayerStylesDisplay::LoadAvailableStyles() {
    availableStyles = PlayerStylesInventoryDatabase::UnlockedStylesOfType(displayType);
    // Set back before the page is drawn, as the new list may have fewer pages than the old one.
    currentPage = 0;
    LoadPage();
    WritePageCount();
    if (pageButtonsContainer) pageButtonsContainer->SetActive(totalPages() > 1);
}

void PlayerStylesDisplay::LoadPage() {
    const auto n = static_cast<int32_t>(buttons.size());
    for (int32_t i = 0; i < n; ++i) {
        PlayerProfileButton* button = buttons[static_cast<size_t>(i)].get();
        if (button == nullptr) continue;
        // With 3 buttons on page 2, the first button takes style 6; of 7 styles that is the last,
        // so the other two buttons are hidden.
        const int32_t k = i + n * currentPage;
        const bool shown = k < static_cast<int32_t>(availableStyles.size());
        button->gameObject()->SetActive(shown);
        if (shown) button->Setup(displayType, availableStyles[static_cast<size_t>(k)]);
    }
}

void PlayerStylesDisplay::NextPage() {
    // Wraps from the last page to the first; with no pages it stays at 0.
    currentPage = currentPage < totalPages() - 1 ? currentPage + 1 : 0;
    WritePageCount();
    LoadPage();
}

void PlayerStylesDisplay::PreviousPage() {
    // Wraps from the first page to the last; the lower limit of 0 keeps an empty list from giving
    // page -1.
    currentPage = currentPage > 0 ? currentPage - 1 : std::max(totalPages() - 1, 0);
    WritePageCount();
    LoadPage();
}

void PlayerStylesDisplay::OnAnyButtonPressed(PlayerProfileButton* pressed) {
    // All frames go off first, since the display does not track which button had one.
    for (auto& button : buttons)
        if (button) button->EnableFrame(false);
    if (pressed != nullptr) pressed->EnableFrame(true);
}

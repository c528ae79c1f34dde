/*
 * Cuts a list of definitions into pages and tells the derived grid which page to draw. SetData
 * stores the list and limits, builds all pages and shows one; turning a page only picks another of
 * those built. Drawing goes through ShowPage, which hands the page to UpdatePage.
 */
#include "economy/widgets/ItemContainerUI.h"

#include <algorithm>
#include <string>

#include "engine/base/Exceptions.h"

int32_t ItemContainerUI::ItemsByPage() const {
    const int32_t n = _allItems ? static_cast<int32_t>(_allItems->size()) : 0;
    // A limit of less than one slot would cut nothing: one slot per page.
    return HasPageItemLimit ? std::max(1, MaxPageItems) : n;
}

// Needs _allItems to be set, which SetData does before calling.
void ItemContainerUI::BuildPages() {
    const auto& items = *_allItems;
    const int32_t n = static_cast<int32_t>(items.size());
    const int32_t perPage = ItemsByPage();
    // Rounds up: 7 items at 3 per page give (7 + 2) / 3 = 3 pages. An empty list still gets one
    // page. Without a limit the division is skipped, as perPage is 0 for an empty list.
    const int32_t count = HasPageItemLimit ? std::max(1, (n + perPage - 1) / perPage) : 1;
    std::vector<ItemPage> pages(static_cast<size_t>(count));
    for (int32_t p = 0; p < count; ++p) {
        auto& slots = pages[static_cast<size_t>(p)].items;
        slots.resize(static_cast<size_t>(perPage));
        for (int32_t k = 0; k < perPage; ++k) {
            const int32_t index = p * perPage + k;
            // Slots past the end stay null: with 7 items at 3 per page, the last page holds item 6
            // and two empty cells.
            if (index < n) slots[static_cast<size_t>(k)] = items[static_cast<size_t>(index)];
        }
    }
    _pages = std::move(pages);
}

void ItemContainerUI::SetData(Items items, bool hasPageItemLimit, int32_t maxPageItems, int32_t currentPage) {
    _allItems = std::move(items);
    HasPageItemLimit = hasPageItemLimit;
    MaxPageItems = maxPageItems;
    BuildPages();
    // There is at least one page, so the upper bound is never below 0; page 5 of 3 becomes index
    // 2.
    ShowPage(std::clamp(currentPage, 0, PagesCount() - 1));
}

void ItemContainerUI::ShowPage(int32_t index) {
    // Set before UpdatePage, so a grid that asks for the current index or its neighbours while
    // drawing gets the new page's answers.
    _currentPageIndex = index;
    UpdatePage(*GetPage(index));
}

void ItemContainerUI::CleanData() {
    _allItems.reset();
    ClearPages();
}

bool ItemContainerUI::HasLeftPage() const { return _currentPageIndex >= 1 && _pages.has_value(); }
// Without pages the count is 0, so index 0 is compared with -1 and the answer is false.
bool ItemContainerUI::HasRighPage() const { return _currentPageIndex < PagesCount() - 1; }

void ItemContainerUI::LeftPage() {
    if (!_pages) return;
    // From page 0 of 3 this wraps to index 2; a single page is drawn again.
    ShowPage(HasLeftPage() ? _currentPageIndex - 1 : PagesCount() - 1);
}

void ItemContainerUI::RighPage() {
    if (!_pages) return;
    ShowPage(HasRighPage() ? _currentPageIndex + 1 : 0);
}

bool ItemContainerUI::IsPageAvailable(int32_t indexPage) const {
    return _pages.has_value() && indexPage >= 0 && indexPage < PagesCount();
}

const ItemPage* ItemContainerUI::GetPage(int32_t indexPage) const {
    if (!_pages) return nullptr;
    if (!IsPageAvailable(indexPage))
        throw engine::ArgumentOutOfRangeException("page " + std::to_string(indexPage) + " of " +
                                                  std::to_string(PagesCount()));
    // Points into _pages, so the pointer is good only until SetData builds the pages anew.
    return &(*_pages)[static_cast<size_t>(indexPage)];
}

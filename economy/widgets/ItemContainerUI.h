#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/catalogue/AssetReference_SO.h"
#include "engine/runtime/MonoBehaviour.h"

// One page of a paged grid: a definition per slot; a null slot is an empty cell.
struct ItemPage {
    std::vector<std::shared_ptr<AssetReference_SO>> items;
};

// The paged item grids: a list of definitions cut into pages of a fixed number of slots, turned
// with wrap-around. The derived grid draws the cells.
class ItemContainerUI : public engine::MonoBehaviour {
public:
    using Items = std::vector<std::shared_ptr<AssetReference_SO>>;

    bool HasPageItemLimit = false;
    int32_t MaxPageItems = 0;

    // A page beyond the new count shows the last page.
    void SetData(Items items, bool hasPageItemLimit, int32_t maxPageItems, int32_t currentPage);
    void CleanData();
    void LeftPage();
    void RighPage();

    bool HasLeftPage() const;
    bool HasRighPage() const;
    int32_t CurrentPageIndex() const { return _currentPageIndex; }
    void CurrentPageIndex(int32_t value) { _currentPageIndex = value; }
    int32_t PagesCount() const { return _pages ? static_cast<int32_t>(_pages->size()) : 0; }
    int32_t ItemsByPage() const;
    bool IsPageAvailable(int32_t indexPage) const;
    // Null when no pages are built; an index outside them is an ArgumentOutOfRangeException.
    const ItemPage* GetPage(int32_t indexPage) const;
    const std::optional<Items>& allItems() const { return _allItems; }

protected:
    virtual void UpdatePage(const ItemPage& pageItems) = 0;
    virtual void ClearPages() = 0;

private:
    void BuildPages();
    void ShowPage(int32_t index);

    int32_t _currentPageIndex = 0;
    std::optional<Items> _allItems;
    std::optional<std::vector<ItemPage>> _pages;
};

/*
 * Provides the window, page and slot templates of a paged grid, which concrete classes complete.
 * Configure hands the window to its pages and subscribes to their page changes. After that each
 * page's FixedUpdate measures its distance from the strip, relocates and redraws the page when it
 * has slid too far, and reports when it is near the centre. The window's mainPage is the shared
 * state: pages compare with it and write it, so a change is announced once.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"

// A paged grid of item slots leafed through by dragging or with the arrows. Two pages take
// turns: one that slides too far jumps to the far side of its partner and shows the page beyond
// it, so the strip seems endless; the page that comes to rest at the centre is the page shown.
namespace Corvane::Inventory::UI {

class ItemLogPageBase;

class ItemLogWindowCore : public engine::MonoBehaviour {
public:
    // -1 equals no page number, so the first page found at the centre counts as a change and is
    // announced.
    int32_t mainPage = -1;
    engine::Ref<ItemLogPageBase> currentPage;

    virtual int32_t TotalOrderedItems() = 0;
};

class ItemLogPageBase : public engine::MonoBehaviour {
public:
    engine::Event<void(int32_t)> OnPageChanged;

    int32_t CurrentPage() const { return _CurrentPage; }
    // Wraps at both ends: past the limit is page 0, below 0 the limit.
    void CurrentPage(int32_t value) {
        // Not a modulo: with a limit of 4, both 5 and 9 become 0, and both -1 and -3 become 4.
        const int32_t limit = PageLimit();
        if (value > limit)
            value = 0;
        else if (value < 0)
            value = limit;
        _CurrentPage = value;
    }

    virtual int32_t PageLimit() = 0;
    virtual int32_t TotalSlots() = 0;
    virtual int32_t TotalItems() = 0;

protected:
    int32_t _CurrentPage = 0;
};

class ItemLogCore : public engine::MonoBehaviour {
public:
    // Shows the item at startIndex + i.
    virtual void Configure(int32_t i, int32_t startIndex) = 0;
    virtual void DisableSlot() = 0;
};

template <class W, class I>
class ItemLogPageCore : public ItemLogPageBase {
public:
    engine::Ref<ItemLogPageBase> LinkedPage;
    bool looped = true;
    engine::Ref<engine::GameObject> SlotsParent;
    float horizontalOffset = 3.0f;
    float positionXOffset = 1000.0f;

    // The search runs on the first call only; slots added under the parent afterwards are not
    // picked up.
    const std::vector<I*>& slots() {
        if (!slotsFound_) {
            slotsFound_ = true;
            if (engine::GameObject* parent = SlotsParent.get())
                _slots = parent->GetComponentsInChildren<I>(true);
        }
        return _slots;
    }
    W* ParentWindow() const { return parentWindow.get(); }
    void SetParentWindow(W* p) { parentWindow = p; }

    // Steps from this page's own number, whereas MoveToPage steps from the partner's. It does not
    // draw; TurnAll does that next.
    void ForceToPage(int32_t Direction) {
        CurrentPage(CurrentPage() + Direction);
        if (W* window = parentWindow.get()) OnPageHasChenged(window->mainPage);
    }

    virtual void MoveToPage(int32_t Direction) {
        // With the partner on page 3, +1 gives page 4, or 0 if 3 is the limit.
        if (ItemLogPageBase* partner = LinkedPage.get()) CurrentPage(partner->CurrentPage() + Direction);
        DrawItems();
    }

    // Derived pages react to a change of the page shown.
    virtual void OnPageHasChenged(int32_t /*page*/) {}

    virtual void DrawItems() {
        const auto& list = slots();
        // Page 2 with 4 slots starts at item 8; of 10 items, slots 0 and 1 show 8 and 9 and the
        // other two are disabled.
        const int32_t start = CurrentPage() * static_cast<int32_t>(list.size());
        W* window = parentWindow.get();
        for (size_t i = 0; i < list.size(); ++i) {
            const auto slot = static_cast<int32_t>(i);
            if (window != nullptr && start + slot < window->TotalOrderedItems())
                list[i]->Configure(slot, start);
            else
                list[i]->DisableSlot();
        }
    }

protected:
    void FixedUpdate() override {
        engine::Transform* self = transform();
        // The page's grandparent serves as the fixed centre that distances are measured from.
        engine::Transform* strip = self->parent() != nullptr ? self->parent()->parent() : nullptr;
        if (strip == nullptr) return;
        const float d = self->position().x - strip->position().x;
        ItemLogPageBase* partner = LinkedPage.get();
        // Too far right: the page goes to the partner's left and so takes the number before the
        // partner's. With the partner at local x 0 and an offset of 1000 it lands at -1000. The
        // branch below mirrors this.
        if (partner != nullptr && d > horizontalOffset) {
            auto local = self->localPosition();
            local.x = partner->transform()->localPosition().x - positionXOffset;
            self->SetLocalPosition(local);
            MoveToPage(-1);
        } else if (partner != nullptr && d < -horizontalOffset) {
            auto local = self->localPosition();
            local.x = partner->transform()->localPosition().x + positionXOffset;
            self->SetLocalPosition(local);
            MoveToPage(+1);
        }
        W* window = parentWindow.get();
        // Measured afresh, because a jump above has moved the page and made d out of date.
        const auto gap = self->position() - strip->position();
        if (window != nullptr && window->mainPage != CurrentPage() && std::fabs(gap.x) < 1.0f &&
            std::fabs(gap.y) < 1.0f) {
            // Set before the calls below, so listeners that read mainPage already see the new
            // page.
            window->mainPage = CurrentPage();
            OnPageChanged.Invoke(CurrentPage());
            OnPageHasChenged(CurrentPage());
        }
    }

    // Pictures the hidden pages no longer show can go.
    void OnDisable() override { engine::Resources::UnloadUnusedAssets(); }

    engine::Ref<W> parentWindow;

private:
    std::vector<I*> _slots;
    bool slotsFound_ = false;
};

template <class P, class I, class W>
class ItemLogGridWindow : public ItemLogWindowCore {
public:
    std::vector<engine::Ref<P>> pages;
    std::vector<engine::Ref<engine::Transform>> PageCircles;
    engine::Ref<engine::Transform> PageIndexToken;
    engine::Ref<engine::MonoBehaviour> dragger;
    engine::Ref<engine::ui::Button> leftArrow;
    engine::Ref<engine::ui::Button> rightArrow;
    bool isInitialized = false;

    // Once only: links every page to this window and its dots.
    virtual void Configure() {
        // A second pass would subscribe again, and each page change would then update the counter
        // twice.
        if (isInitialized) return;
        for (auto& page : pages) {
            P* p = page.get();
            if (p == nullptr) continue;
            p->OnPageChanged += engine::Delegate<void(int32_t)>::Bind(
                this, [this](int32_t page) { UpdatePageCounter(page); });
            // The cast holds only if W derives from this very instantiation, as InventoryLogWindow
            // does by naming itself as W.
            p->SetParentWindow(static_cast<W*>(this));
        }
        isInitialized = true;
    }

    virtual void UpdatePageCounter(int32_t Page) {
        if (PageCircles.empty()) return;
        engine::Transform* token = PageIndexToken.get();
        if (token == nullptr) return;
        // A page without a dot hides the token: with 3 circles, page 5 shows none.
        if (Page >= 0 && static_cast<size_t>(Page) < PageCircles.size() &&
            PageCircles[static_cast<size_t>(Page)]) {
            token->SetParent(PageCircles[static_cast<size_t>(Page)].get(), false);
            token->SetLocalPosition({0, 0, 0});
            token->gameObject()->SetActive(true);
        } else {
            token->gameObject()->SetActive(false);
        }
    }

    void OnLeftArrow() { TurnAll(-1); }
    void OnRightArrow() { TurnAll(+1); }

protected:
    // Pages need their window before Start numbers them: without one, InventoryLogPage's limit is
    // 0 and any number wraps to 0.
    void Awake() override { Configure(); }
    // An override must call this, as InventoryLogWindow does, or the arrows get no listeners.
    void Start() override {
        if (auto* left = leftArrow.get())
            left->onClick.AddListener(engine::Delegate<void()>::Bind(this, [this] { OnLeftArrow(); }));
        if (auto* right = rightArrow.get())
            right->onClick.AddListener(engine::Delegate<void()>::Bind(this, [this] { OnRightArrow(); }));
    }

private:
    // Changes numbers and contents, not positions. If the centred page's number now differs from
    // mainPage, its next FixedUpdate announces the change.
    void TurnAll(int32_t direction) {
        for (auto& page : pages) {
            if (P* p = page.get()) {
                p->ForceToPage(direction);
                p->DrawItems();
            }
        }
    }
};

}  // namespace Corvane::Inventory::UI

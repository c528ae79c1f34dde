#include "economy/framework/ItemLogWindow.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"

namespace {

using namespace Corvane::Inventory::UI;
using engine::GameObject;

class TestWindow;

class TestSlot : public ItemLogCore {
public:
    int32_t shown = -2;  // -1 once disabled
    void Configure(int32_t i, int32_t startIndex) override { shown = startIndex + i; }
    void DisableSlot() override { shown = -1; }
};

class TestPage : public ItemLogPageCore<TestWindow, TestSlot> {
public:
    int32_t limit = 2;
    int32_t PageLimit() override { return limit; }
    int32_t TotalSlots() override { return static_cast<int32_t>(slots().size()); }
    int32_t TotalItems() override { return 10; }
    int32_t changes = 0;
    void OnPageHasChenged(int32_t) override { ++changes; }
};

class TestWindow : public ItemLogGridWindow<TestPage, TestSlot, TestWindow> {
public:
    int32_t items = 10;
    int32_t TotalOrderedItems() override { return items; }
};

// A strip with two pages of four slots, 1000 local units apart, and three page dots.
class ItemLogWindowTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* strip = GameObject::Create("Strip");
        strip->SetActive(false);  // as in a scene build: the window wakes once wired
        GameObject* pages = GameObject::Create("Pages", strip->transform());
        window = strip->AddComponent<TestWindow>();
        for (int p = 0; p < 2; ++p) {
            GameObject* pageObject = GameObject::Create("Page", pages->transform());
            pageObject->transform()->SetLocalPosition({p * 1000.0f, 0, 0});
            auto* page = pageObject->AddComponent<TestPage>();
            GameObject* slots = GameObject::Create("Slots", pageObject->transform());
            page->SlotsParent = slots;
            for (int s = 0; s < 4; ++s)
                GameObject::Create("Slot", slots->transform())->AddComponent<TestSlot>();
            window->pages.emplace_back(page);
            this->pages.push_back(page);
        }
        this->pages[0]->LinkedPage = this->pages[1];
        this->pages[1]->LinkedPage = this->pages[0];
        for (int d = 0; d < 3; ++d)
            window->PageCircles.emplace_back(GameObject::Create("Dot", strip->transform())->transform());
        token = GameObject::Create("Token", strip->transform())->transform();
        window->PageIndexToken = token;
        strip->SetActive(true);
    }

    std::vector<int32_t> Shown(TestPage* page) {
        std::vector<int32_t> out;
        for (TestSlot* slot : page->slots()) out.push_back(slot->shown);
        return out;
    }

    TestWindow* window = nullptr;
    std::vector<TestPage*> pages;
    engine::Transform* token = nullptr;
};

TEST_F(ItemLogWindowTest, PagesWrapAtBothEnds) {
    TestPage* page = pages[0];
    page->CurrentPage(2);
    page->ForceToPage(+1);
    EXPECT_EQ(page->CurrentPage(), 0);
    page->ForceToPage(-1);
    EXPECT_EQ(page->CurrentPage(), 2);
    EXPECT_EQ(page->changes, 2) << "each forced turn tells the page";
}

TEST_F(ItemLogWindowTest, TheLastPageShowsTheRestAndDisablesTheOtherSlots) {
    pages[0]->CurrentPage(2);
    pages[0]->DrawItems();
    EXPECT_EQ(Shown(pages[0]), (std::vector<int32_t>{8, 9, -1, -1}));
    pages[0]->CurrentPage(0);
    pages[0]->DrawItems();
    EXPECT_EQ(Shown(pages[0]), (std::vector<int32_t>{0, 1, 2, 3}));
}

// Dragged 3.5 units right of the strip's centre, a page jumps 1000 local units left of its partner
// and shows the partner's page minus one; the page that settles at the centre becomes the one shown.
TEST_F(ItemLogWindowTest, ADraggedPageJumpsPastItsPartnerAndTheSettledOneIsShown) {
    Step(0.025f);
    Step(0.025f);  // started; page 0 rests at the centre
    EXPECT_EQ(window->mainPage, 0);
    pages[1]->CurrentPage(1);
    pages[0]->transform()->SetLocalPosition({3.5f, 0, 0});
    pages[1]->transform()->SetLocalPosition({1.0f, 0, 0});  // its partner, inside the offset
    Step(0.025f);                                           // one physics step
    EXPECT_FLOAT_EQ(pages[0]->transform()->localPosition().x, 1.0f - 1000.0f);
    EXPECT_EQ(pages[0]->CurrentPage(), 0) << "the partner's page 1 minus one";
    EXPECT_EQ(Shown(pages[0]), (std::vector<int32_t>{0, 1, 2, 3}));

    // Settling: page 1 comes to rest at the centre.
    pages[0]->transform()->SetLocalPosition({-1000.0f, 0, 0});
    pages[1]->transform()->SetLocalPosition({0.5f, 0, 0});
    Step(0.025f);  // one physics step
    EXPECT_EQ(window->mainPage, 1);
    EXPECT_EQ(token->parent(), window->PageCircles[1].get());
    EXPECT_TRUE(token->gameObject()->activeSelf());
}

TEST_F(ItemLogWindowTest, TheMarkerHidesPastTheDotsAndConfigureLinksOnce) {
    window->Configure();  // a second time: it ran when the window woke
    for (TestPage* page : pages)
        EXPECT_EQ(page->OnPageChanged.HandlerCount(), 1) << "the window listens once";
    int told = 0;
    pages[0]->OnPageChanged += [&](int32_t) { ++told; };
    window->UpdatePageCounter(3);
    EXPECT_FALSE(token->gameObject()->activeSelf());
    pages[0]->OnPageChanged.Invoke(2);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(token->parent(), window->PageCircles[2].get()) << "the window's one listener moved the marker";
    EXPECT_TRUE(token->gameObject()->activeSelf());
    EXPECT_EQ(pages[0]->ParentWindow(), window);
}

}  // namespace

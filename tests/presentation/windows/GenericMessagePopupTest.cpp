/*
 * Checks a popup that turns one page of text per click and closes on the click after its last
 * page. The popup is built from a template pool, lent out by the menu controller and handed back
 * once hidden. Because the pool lends the same copy again, its page index must start over on each
 * showing. The localisation fixture supplies the texts behind the keys.
 */
#include "presentation/windows/GenericMessagePopup.h"

#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuSystemController.h"
#include "tests/presentation/localisation/LocalisationFixture.h"

using namespace TesseraFramework;
using engine::GameObject;

namespace {

// Three pages: a localisation key, a plain text, and a key again.
void BuildTips(GameObject& go) {
    go.AddComponent<engine::ui::RectTransform>();
    go.AddComponent<engine::ui::CanvasGroup>();
    GameObject* label = GameObject::Create("Message", go.transform());
    label->AddComponent<engine::ui::RectTransform>();
    auto* popup = go.AddComponent<GenericMessagePopup>();
    popup->messageText = label->AddComponent<engine::ui::Text>();
    popup->messages = {"GREETING", "Tap a plot to plant", "TIP_B"};
    // An instant transition lets the tests see the popup closed after a single frame.
    popup->myDefaultAnimation = UITransitionType::Instant;
}

class GenericMessagePopupTest : public loc_test::LocalisationTest {
protected:
    void SetUp() override {
        LocalisationTest::SetUp();
        GameObject* ui = GameObject::Create("UI");
        ui->SetActive(false);
        ui->AddComponent<engine::ui::RectTransform>();
        ui->AddComponent<MenuSystemController>();
        controller = ui->AddComponent<MenuController>();
        ui->SetActive(true);
        // The pool starts with no copies, so the first request builds one through BuildTips.
        PoolManager::Instance()->CreateTemplatePool(engine::Template{"Tips", &BuildTips}, 0, "Tips");
    }
    std::string Shown(GenericMessagePopup* p) const { return p->messageText->text(); }

    MenuController* controller = nullptr;
};

TEST_F(GenericMessagePopupTest, PagesThroughItsMessagesAndHidesAfterTheLast) {
    auto* popup = static_cast<GenericMessagePopup*>(controller->ShowPopup("Tips", false));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Shown(popup), "Hello");  // a key shows its text
    popup->OnClick();
    EXPECT_EQ(Shown(popup), "Tap a plot to plant");  // not a key: as it is
    popup->OnClick();
    EXPECT_EQ(Shown(popup), "Tip B");
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    // The third page is showing, so this click has no page left to turn to and hides the popup.
    popup->OnClick();
    RunFrames(1);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(PoolManager::Instance()->Pools["Tips"].spawnedCount(), 0);

    // The same copy, lent again, starts from the first page and turns once per click.
    auto* again = static_cast<GenericMessagePopup*>(controller->ShowPopup("Tips", false));
    ASSERT_EQ(again, popup);
    EXPECT_EQ(again->indexMessage, 0);
    EXPECT_EQ(Shown(again), "Hello");
    again->OnClick();
    // A click handler left over from the first loan would turn two pages here and give 2.
    EXPECT_EQ(again->indexMessage, 1);
}

TEST_F(GenericMessagePopupTest, APopupWithoutMessagesShowsNothingAndClosesOnClick) {
    // This takes a copy from the pool without showing it, so the messages can be emptied before
    // the popup first reads them.
    auto* popup = static_cast<GenericMessagePopup*>(controller->GetPopupByID("Tips"));
    popup->messages.clear();
    // A marker text: if showing the popup wrote anything to the label, even an empty string, it
    // would be gone.
    popup->messageText->SetText("unchanged");
    controller->ShowPopup(popup, false);
    EXPECT_EQ(Shown(popup), "unchanged");
    popup->OnClick();
    RunFrames(1);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

}  // namespace

/*
 * Builds the game scene's promo objects with PromoBuilders and checks that they are wired together
 * and react to a fetched game list. One test runs without a server and looks at the initial state:
 * references, hidden window, placeholder pictures and the log line about the missing host. The
 * other starts the server first, builds the scene, waits for the list to reach
 * CrossPromotionState, and then opens the settings panel and presses an install button.
 */
#include "scenes/PromoBuilders.h"

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/services/UrlHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "qa/keys/KeysFile.h"
#include "scenes/SettingsPanelBuilders.h"
#include "services/promo/CrossPromotionState.h"
#include "services/promo/NetState.h"
#include "services/promo/NimboCrossActions.h"
#include "services/promo/NimboCrossPromo.h"
#include "tests/services/promo/PromoFixture.h"

namespace {

using namespace Corvane::CrossPromotion;

class PromoBuildersTest : public promo_test::PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        engine::Object::DestroyImmediate(http_->gameObject());  // the scene brings its own
        canvas_ = engine::GameObject::Create("Canvas");
    }
    engine::GameObject* canvas_ = nullptr;
};

TEST_F(PromoBuildersTest, TheGameSceneHoldsThePromoPiecesWired) {
    const auto objects = PromoBuilders::BuildGameSceneObjects(canvas_->transform());
    const std::string& project = DuvorOvudoreva::KeysFile::ProjectName();
    ASSERT_FALSE(project.empty());

    // Instance() can match the scene's component only because SetUp() removed the fixture's own
    // one.
    EXPECT_EQ(Corvane::Http::HttpRequestCore::Instance(), objects.http);
    EXPECT_EQ(NimboCrossActions::Instance(), objects.crossActions);
    EXPECT_TRUE(objects.crossActions->downloadOnEnable);
    EXPECT_EQ(objects.crossActions->_hInsertitial.get(), objects.interstitial);
    EXPECT_EQ(objects.crossActions->GameName(), project);
    EXPECT_EQ(Corvane::NetPromo::NimboNetActions::instance(), objects.netActions);

    auto* interstitial = objects.interstitial;
    EXPECT_EQ(interstitial->gameName, project);
    EXPECT_FALSE(interstitial->tutorialFinishedPlayerPrefsKey.empty());
    ASSERT_TRUE(interstitial->uiGO);
    // The interstitial's window has to exist but stay hidden after building.
    EXPECT_FALSE(interstitial->uiGO->activeSelf());
    ASSERT_NE(interstitial->image(), nullptr);
    EXPECT_TRUE(interstitial->image()->sprite()->texture()->isPlaceholder());

    auto* panel = objects.settingsPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name(), SettingsPanelBuilders::kPanelName);
    // Passing true makes the search include inactive objects, which is needed while the panel has
    // not been opened.
    auto* row = panel->GetComponentInChildren<NimboCrossList>(true);
    auto* strip = panel->GetComponentInChildren<NimboCrossPromo>(true);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(row->items.size(), static_cast<size_t>(PromoBuilders::kRowEntries));
    for (const auto& entry : row->items) {
        ASSERT_TRUE(entry->storeIcon && entry->gameName && entry->installButton);
        EXPECT_TRUE(entry->storeIcon->image->sprite()->texture()->isPlaceholder());
    }
    EXPECT_EQ(strip->gameName, project);
    for (const auto& banner : strip->banners) {
        ASSERT_TRUE(banner);
        EXPECT_TRUE(banner->GetComponent<engine::ui::Image>()->sprite()->texture()->isPlaceholder());
    }

    // Shipped without a host: nothing is sent, one line says why.
    RunFrames(3);
    ExpectLog("makerServer.host is empty");
    ExpectNoErrors();
}

TEST_F(PromoBuildersTest, AFetchedListFillsThePanelWhenItOpens) {
    server_.server().Post("/api/game/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(
            R"({"games":[{"name":"Sunny Acre"},{"name":"Hill Bakery","androidLink":"market://details?id=hb"},)"
            R"({"name":"River Cafe"}]})",
            "application/json");
    });
    // Comes before the scene is built because downloadOnEnable is set: the request for the list
    // goes out as the objects come alive, so the server must already be there.
    StartServer();
    const auto objects = PromoBuilders::BuildGameSceneObjects(canvas_->transform());
    // The list arrives while the panel is still closed, so the panel has to fill itself from the
    // stored list when it opens.
    ASSERT_TRUE(FramesUntil([] { return CrossPromotionState::games().has_value(); }));
    objects.settingsPanel->SetActive(true);
    auto* row = objects.settingsPanel->GetComponentInChildren<NimboCrossList>(true);
    auto* strip = objects.settingsPanel->GetComponentInChildren<NimboCrossPromo>(true);
    // Entries follow the order of the answer, so index 1 is the second game. Three games fill
    // entries 0 to 2, which leaves entry 3 without a game and therefore hidden.
    EXPECT_EQ(row->items[1]->gameName->text->text(), "Hill Bakery");
    EXPECT_FALSE(row->items[3]->gameObject()->activeSelf());
    // Only asks for some name on the strip, without fixing which game it shows.
    EXPECT_EQ(strip->gameNames[0].empty(), false);
    row->items[1]->installButton->button->onClick.Invoke();
    // Comparing the whole list shows that one press opens exactly one address, the androidLink of
    // that entry.
    EXPECT_EQ(engine::services::UrlHandler::opened(), std::vector<std::string>{"market://details?id=hb"});
}

}  // namespace

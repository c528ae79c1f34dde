/*
 * Checks the data that ships with the game, loading it through the same resource and localization
 * calls the game code uses. Each test guards a rule that an edit to an asset could break without a
 * compile error: unique store ids, translated texts, a matching version and a complete reminder.
 * No test writes assets of its own, so a failure here points to the data or to its loader.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TextAsset.h"
#include "engine/testing/EngineTest.h"
#include "presentation/localisation/Localization.h"
#include "services/notifications/LocalNotificationsData.h"
#include "services/purchases/StoreProductData.h"
#include "services/sharing/ContactHelp.h"

namespace {

class ShippedDataTest : public engine::testing::EngineTest {};

TEST_F(ShippedDataTest, TheGemCatalogueHasFiveDistinctPacksForBothStores) {
    auto catalogue = engine::Resources::Load<TesseraFramework::InAppPurchasingConfig>(
        TesseraFramework::InAppPurchasingConfig::AssetName);
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->myProducts.size(), 5u);
    // Inserting into a set reports false for a value already present, so two packs sharing an id
    // in the same store fail on the second one.
    std::set<std::string> ids, ios, android;
    for (const auto& pack : catalogue->myProducts) {
        EXPECT_TRUE(ids.insert(pack.Id).second) << pack.Id;
        EXPECT_FALSE(pack.ios_id.empty()) << pack.Id;
        EXPECT_FALSE(pack.android_id.empty()) << pack.Id;
        EXPECT_TRUE(ios.insert(pack.ios_id).second) << pack.ios_id;
        EXPECT_TRUE(android.insert(pack.android_id).second) << pack.android_id;
        EXPECT_GT(pack.amount, 0) << pack.Id;
        EXPECT_TRUE(pack.localizedPriceString.empty()) << "the store fills the price in";
    }
    // Fixes the ends of the list, which also fixes its order: the 20-gem pack first and the
    // 1200-gem pack last.
    EXPECT_EQ(catalogue->myProducts.front().amount, 20);
    EXPECT_EQ(catalogue->myProducts.back().amount, 1200);
}

TEST_F(ShippedDataTest, ShareLinesExistInBothLanguages) {
    for (const char* code : {"en", "es"}) {
        Lexicana::Localization::Instance()->SelectLanguage(code);
        std::set<std::string> lines;
        for (int i = 1; i <= 5; ++i) {
            const std::string key = "Share_Screen_" + std::to_string(i);
            const std::string text = Lexicana::Localization::Get(key);
            // A text equal to its own key in brackets counts as a missing translation.
            EXPECT_NE(text, "[" + key + "]") << code;
            EXPECT_FALSE(text.empty()) << code << " " << key;
            lines.insert(text);
        }
        // Repeated lines collapse in the set, so two equal texts among the five would leave a size
        // of 4.
        EXPECT_EQ(lines.size(), 5u) << code;
    }
    EXPECT_NE(Lexicana::Localization::Get("Share_Screen_1"), "Look at my farm!");  // Spanish selected last
}

// The version is kept in a text asset as well as in the application, and both have to be changed
// together. The comparison is exact, so a trailing line break in the asset would fail it.
TEST_F(ShippedDataTest, GameVersionIsTheApplicationsVersion) {
    auto version = engine::Resources::Load<engine::TextAsset>(ContactHelp::GameVersionAsset);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text, engine::Application::version());
}

TEST_F(ShippedDataTest, TheMailboxReminderHasItsTexts) {
    auto data = engine::Resources::Load<LocalNotificationsData>(LocalNotificationsData::ASSET_PATH);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->minTimeToSendNotification, 60.0f);
    // Stays false if there is no mailbox entry. With several, the last one decides, since each
    // match overwrites the result.
    bool mailbox = false;
    for (const auto& entry : data->notifications)
        if (entry.notificationType == NotificationType::Mailbox)
            mailbox = !entry.title.empty() && !entry.body.empty();
    EXPECT_TRUE(mailbox);
}

}  // namespace

/*
 * Tests the support page: the user id it shows, the mail link it builds from device data, and the
 * button that opens a website. Opened links are recorded by the URL handler, so the tests compare
 * complete strings without leaving the process. The fixture sets fixed device values before it
 * creates the component, because the id and the mail text depend on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/services/SystemInfo.h"
#include "engine/services/UrlHandler.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "presentation/localisation/LanguageDetect.h"
#include "services/analytics/AnalyticsUserId.h"
#include "services/sharing/ContactHelp.h"

namespace {

using engine::services::SystemInfo;
using engine::services::UrlHandler;

// A blank becomes %20 and a real plus becomes %2B, so a mail program cannot confuse the two.
// Escaping works on UTF-8 bytes, which is why é gives two groups, C3 and A9. Letters, digits,
// hyphen, underscore, dot and asterisk pass through unchanged.
TEST(ContactHelpEscape, FormEscapingKeepsPlusAndBlankApart) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},         {"a b", "a%20b"}, {"1+1", "1%2B1"},   {"é", "%C3%A9"},
        {"a&b", "a%26b"}, {"k=v", "k%3Dv"}, {"why?", "why%3F"}, {"Sunny-Acre_1.4*", "Sunny-Acre_1.4*"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(ContactHelp::MyEscapeURL(text), escaped) << text;
}

class ContactHelpTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SystemInfo::SetDeviceUniqueIdentifier("ab-cd-1234");
        SystemInfo::SetDeviceModel("Pixel 7");
        SystemInfo::SetOperatingSystem("Android 14");
        SystemInfo::SetBatteryLevel(0.5f);
        SystemInfo::SetSystemMemorySize(5632);
        engine::GameObject* go = engine::GameObject::Create("Support");
        help = go->AddComponent<ContactHelp>();
        help->userIDText =
            engine::GameObject::Create("ID", go->transform())->AddComponent<engine::ui::Text>();
        // One frame lets the component start and fill in the id and its label.
        RunFrames(1);
    }
    void TearDown() override {
        // The tests change the support address in the settings, which must not carry over into the
        // next test.
        engine::Settings::ResetForTests();
        EngineTest::TearDown();
    }

    ContactHelp* help = nullptr;
};

TEST_F(ContactHelpTest, TheSupportIdIsTheAnalyticsUserId) {
    EXPECT_EQ(help->userID, AnalyticsUserId::Current());
    // The literal pins the result for the device id set above. Support staff and analytics must
    // see the same id, so a change in how it is derived should fail here.
    EXPECT_EQ(help->userID, "ad13b2c4");
    EXPECT_EQ(help->userIDText->text(), "ID: ad13b2c4");
}

TEST_F(ContactHelpTest, TheMailLinkNamesTheVersionAndTheDevice) {
    engine::Settings::Set(ContactHelp::SupportAddressSetting, "help@example.com");
    help->versionToShow = "1.4.2";
    // Three languages follow one another, separated by escaped double colons: the device's, the
    // detected one and the selected one. Nothing is selected at first, so the first link ends this
    // part with the separator.
    const std::string languages = Lexicana::LanguageDetect::GetISODevice() + "%3A%3A" +
                                  Lexicana::LanguageDetect::GetISODetected() + "%3A%3A";
    const std::string head =
        "mailto:help@example.com?subject=Sunny%20Acre%20-%20%3A1.4.2&body=The%20next%20information%20will%"
        "20help%20"
        "the%20team%20understand%20your%20concerns%2C%20if%20you%20don%27t%20feel%20happy%20sharing%20any%"
        "20of%20"
        "this%20information%20you%20can%20delete%20it.%0D%0A%0D%0ASystem%3A%20Pixel%207%20-%20Android%2014%"
        "0D%0A"
        "Language%3A%20" +
        languages;
    // The battery level of 0.5 appears as 50, a percentage, and each line ends in an escaped
    // carriage return and line feed.
    const std::string tail =
        "%0D%0ABattery%20Level%3A%2050%0D%0AMemory%3A%205632%0D%0AID%3A%20ad13b2c4%0D%0A";

    help->SendEmail();
    ASSERT_EQ(UrlHandler::opened().size(), 1u);
    EXPECT_EQ(UrlHandler::opened()[0], head + tail);

    // The selection is read when the mail is built, so the same component picks up the new
    // language without a restart.
    engine::PlayerPrefs::SetString("Lexicana.SelectedLanguage", "es");
    help->SendEmail();
    ASSERT_EQ(UrlHandler::openedWithScheme("mailto:").size(), 2u);
    EXPECT_EQ(UrlHandler::opened()[1], head + "es" + tail);
}

TEST_F(ContactHelpTest, WithoutASupportAddressTheMailLogsOnceAndOpensNothing) {
    engine::Settings::Set(ContactHelp::SupportAddressSetting, "");
    help->SendEmail();
    help->SendEmail();
    EXPECT_TRUE(UrlHandler::opened().empty());
    // The second press stays silent, so repeated taps do not fill the log.
    EXPECT_EQ(CountLog("no support address is set"), 1);
}

TEST_F(ContactHelpTest, AWebsiteButtonOpensItsLink) {
    auto* link = engine::GameObject::Create("Web")->AddComponent<GoToWebsite>();
    link->Go_to_website("https://www.example.invalid/sunnyacre");
    EXPECT_EQ(UrlHandler::openedWithScheme("https:"),
              std::vector<std::string>{"https://www.example.invalid/sunnyacre"});
}

}  // namespace

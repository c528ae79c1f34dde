/*
 * Shows the player's id and the game version, and puts both, with some device facts, into a mail
 * link that is handed to the system to open. Start has to run before a link is built, because
 * MailLink reads the id and version stored there. The address is read from the settings at each
 * call.
 */
#include "services/sharing/ContactHelp.h"

#include "engine/base/Convert.h"
#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "engine/runtime/Application.h"
#include "engine/services/SystemInfo.h"
#include "engine/services/UrlHandler.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TextAsset.h"
#include "presentation/localisation/LanguageDetect.h"
#include "services/analytics/AnalyticsUserId.h"

void ContactHelp::Start() {
    userID = AnalyticsUserId::Current();
    // Without the asset the version keeps the text it already had, for the label and the mail
    // subject alike.
    if (auto asset = engine::Resources::Load<engine::TextAsset>(GameVersionAsset))
        versionToShow = asset->text;
    if (userIDText) userIDText->SetText("ID: " + userID);
    if (gameVersionText) gameVersionText->SetText(versionToShow);
}

// Form-style escaping writes a space as "+", which mail programs show as a plus sign, so "a b" has
// to leave here as "a%20b".
std::string ContactHelp::MyEscapeURL(const std::string& url) {
    return engine::text::Replace(engine::services::UrlHandler::EscapeURL(url), "+", "%20");
}

std::string ContactHelp::MailLink() const {
    const std::string address = engine::Settings::GetString(SupportAddressSetting, "");
    if (address.empty()) return {};
    using engine::services::SystemInfo;
    const std::string subject = MyEscapeURL(engine::Application::productName() + " - :" + versionToShow);
    // The body is joined as plain text and escaped once, as a whole, at the end. A battery level
    // of 0.5 is written as 50.
    const std::string body =
        "The next information will help the team understand your concerns, if you don't feel happy sharing "
        "any "
        "of this information you can delete it.\r\n\r\n"
        "System: " +
        SystemInfo::deviceModel() + " - " + SystemInfo::operatingSystem() + "\r\n" +
        "Language: " + Lexicana::LanguageDetect::GetISODevice() +
        "::" + Lexicana::LanguageDetect::GetISODetected() +
        "::" + engine::PlayerPrefs::GetString("Lexicana.SelectedLanguage", "") + "\r\n" +
        "Battery Level: " + engine::Convert::ToString(SystemInfo::batteryLevel() * 100.0f) + "\r\n" +
        "Memory: " + std::to_string(SystemInfo::systemMemorySize()) + "\r\n" + "ID: " + userID + "\r\n";
    return "mailto:" + address + "?subject=" + subject + "&body=" + MyEscapeURL(body);
}

void ContactHelp::SendEmail() {
    const std::string link = MailLink();
    if (link.empty()) {
        // Warns once per component, however often a mail is asked for.
        if (!warnedNoAddress_) engine::Debug::LogWarning("Support mail: no support address is set");
        warnedNoAddress_ = true;
        return;
    }
    engine::services::UrlHandler::OpenURL(link);
}

void GoToWebsite::Go_to_website(const std::string& url) { engine::services::UrlHandler::OpenURL(url); }

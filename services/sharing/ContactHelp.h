#pragma once

#include <string>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Text.h"

// The support row: shows the support id and the game version, and opens a prepared mail to
// the support staff (the address is the setting "support.email").
class ContactHelp : public engine::MonoBehaviour {
public:
    static constexpr const char* SupportAddressSetting = "support.email";
    static constexpr const char* GameVersionAsset = "GameVersion";

    engine::Ref<engine::ui::Text> userIDText;
    engine::Ref<engine::ui::Text> gameVersionText;
    std::string userID;
    std::string versionToShow;
    std::string GameName;

    void SendEmail();
    // The mail link SendEmail opens; empty without a support address.
    std::string MailLink() const;
    static std::string MyEscapeURL(const std::string& url);

protected:
    void Start() override;

private:
    bool warnedNoAddress_ = false;
};

// A button's web link.
class GoToWebsite : public engine::MonoBehaviour {
public:
    void Go_to_website(const std::string& url);
};

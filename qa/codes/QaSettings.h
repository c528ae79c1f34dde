#pragma once

#include <string>
#include <string_view>
#include <vector>

// The QA tools' settings. "qa.enabled" is off in a player's build: then only promo claims act,
// no QA tool opens and no snapshot file is touched.
namespace DuvorOvudoreva::Cheats {

class QaSettings {
public:
    static bool Enabled();
    // The fixed local debug codes (qa.codes.*); empty when unset.
    static std::string GiveAllCode();
    static std::string RegisterCode();
    static std::string CheatsMenuCode();
    static std::string PointerCode();
    static std::string PointerCrossCode();
    // The older promo field's six cheat codes.
    static std::vector<std::string> NetInputCheats();
    // The codes the field acts on locally (its `cheats` list): in a QA build the fixed debug
    // codes above and any others listed in qa.localCodes; none in a player's build.
    static std::vector<std::string> LocalCodes();
    // GUIDs of the variables and cheat classes or functions a redeem may touch.
    static std::vector<std::string> RedeemAllowList();
    // "https://" + qa.serverHost + path; empty while the host is not set.
    static std::string Url(std::string_view path);
    // The snapshot gate's counter key: the cheats-menu code lower-cased.
    static std::string GateKey();
};

}  // namespace DuvorOvudoreva::Cheats

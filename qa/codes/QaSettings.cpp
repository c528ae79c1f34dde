/*
 * Reads the QA tools' switches, codes and server address from the engine settings on each call,
 * keeping no copy. An unset entry comes back as false, an empty string or an empty list, which
 * callers take as switched off. LocalCodes joins the single codes and the free list into the one
 * list the code field checks.
 */
#include "qa/codes/QaSettings.h"

#include <algorithm>

#include "engine/base/Text.h"
#include "engine/storage/Settings.h"

namespace DuvorOvudoreva::Cheats {

namespace {

std::vector<std::string> List(std::string_view path) {
    return engine::Settings::Get<std::vector<std::string>>(path, {});
}

}  // namespace

bool QaSettings::Enabled() { return engine::Settings::Get<bool>("qa.enabled", false); }
std::string QaSettings::GiveAllCode() { return engine::Settings::GetString("qa.codes.giveAll", ""); }
std::string QaSettings::RegisterCode() { return engine::Settings::GetString("qa.codes.registerDevice", ""); }
std::string QaSettings::CheatsMenuCode() { return engine::Settings::GetString("qa.codes.cheatsMenu", ""); }
std::string QaSettings::PointerCode() { return engine::Settings::GetString("qa.codes.pointer", ""); }
std::string QaSettings::PointerCrossCode() {
    return engine::Settings::GetString("qa.codes.pointerAndCross", "");
}
std::vector<std::string> QaSettings::NetInputCheats() { return List("qa.codes.netInputCheats"); }
// Unset codes are dropped, and a listed code already present is not added again. With fixed codes
// "a" and "b" and a list of "b", "c" and "", the result is "a", "b", "c".
std::vector<std::string> QaSettings::LocalCodes() {
    if (!Enabled()) return {};
    std::vector<std::string> codes;
    for (std::string code :
         {GiveAllCode(), RegisterCode(), CheatsMenuCode(), PointerCode(), PointerCrossCode()})
        if (!code.empty()) codes.push_back(std::move(code));
    for (std::string code : List("qa.localCodes"))
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(std::move(code));
    return codes;
}
std::vector<std::string> QaSettings::RedeemAllowList() { return List("qa.redeemAllowList"); }

std::string QaSettings::Url(std::string_view path) {
    const std::string host = engine::Settings::GetString("qa.serverHost", "");
    if (host.empty()) return {};
    // Plain http only to a loopback host, and only where tests allow it.
    const bool loopback =
        host.starts_with("127.0.0.1") && engine::Settings::Get<bool>("net.allowLoopbackHttp", false);
    return std::string(loopback ? "http://" : "https://") + host + std::string(path);
}

// Lower-cased because the code field also counts uses under lower-cased codes, so both forms of
// key agree.
std::string QaSettings::GateKey() {
    const std::string code = CheatsMenuCode();
    return code.empty() ? std::string() : engine::text::ToLowerInvariant(code);
}

}  // namespace DuvorOvudoreva::Cheats

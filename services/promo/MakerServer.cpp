/*
 * Builds the server's addresses from settings read at each call, and checks picture addresses
 * against a configured list of hosts.
 */
#include "services/promo/MakerServer.h"

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Settings.h"

std::string MakerServer::Url(std::string_view path, int port) {
    std::string host = engine::Settings::GetString(HostSetting, "");
    if (host.empty()) {
        engine::Debug::Log("The setting " + std::string(HostSetting) +
                           " is empty: nothing is sent to the maker's server");
        return {};
    }
    // A port already in the host is replaced: "host:8443" with port 3979 becomes "host:3979". With
    // port 0 the host is used as configured.
    if (port > 0) {
        const auto colon = host.rfind(':');
        if (colon != std::string::npos) host.erase(colon);
        host += ":" + std::to_string(port);
    }
    const bool loopback =
        host.starts_with("127.0.0.1") && engine::Settings::Get<bool>("net.allowLoopbackHttp", false);
    return std::string(loopback ? "http://" : "https://") + host + std::string(path);
}

int MakerServer::claimPort() { return engine::Settings::Get<int>(ClaimPortSetting, kDefaultClaimPort); }

bool MakerServer::IsPictureUrlAllowed(std::string_view url) {
    if (!engine::net::HttpClient::IsAllowedUrl(url)) return false;
    const std::string host = engine::net::HttpClient::HostOf(url);
    const auto hosts = engine::Settings::Get<nlohmann::json>(PictureHostsSetting, nlohmann::json::array());
    if (!hosts.is_array()) return false;
    // The whole name has to match, so an entry does not cover its subdomains. Entries are
    // lowercased before the comparison, and those that are not strings are skipped.
    for (const auto& allowed : hosts) {
        if (allowed.is_string() && engine::text::ToLowerInvariant(allowed.get<std::string>()) == host)
            return true;
    }
    return false;
}

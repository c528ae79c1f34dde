#pragma once

#include <string>
#include <string_view>

// Addresses on the maker's web server (games list, promo claims) and the hosts pictures may come
// from. All of it is settings: "makerServer.host" (a host name, optionally with a port; shipped
// empty, so nothing is sent), "makerServer.claimPort" (the claim-reward port) and
// "makerServer.pictureHosts" (the host names picture addresses may name; empty: no pictures).
class MakerServer {
public:
    static constexpr std::string_view HostSetting = "makerServer.host";
    static constexpr std::string_view ClaimPortSetting = "makerServer.claimPort";
    static constexpr std::string_view PictureHostsSetting = "makerServer.pictureHosts";
    static constexpr int kDefaultClaimPort = 3979;

    // "https://<host><path>", or with `port` in place of the host's own. Empty (after one log
    // line naming the setting) while no host is set. http only for 127.0.0.1 under the
    // loopback test setting.
    static std::string Url(std::string_view path, int port = 0);
    static int claimPort();
    // Whether a picture address from the games list may be fetched.
    static bool IsPictureUrlAllowed(std::string_view url);
};

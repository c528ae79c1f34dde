#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/JsonUtility.h"

namespace Corvane::CrossPromotion {

// One of the maker's games, as the games list on the maker's server describes it.
struct NimboGame {
    int32_t pk = 0;
    int32_t order = 0;
    int32_t cross_promotion = 0;  // interstitial level: 0 never, 1 may, 2 or more first
    std::string name;
    std::string slug;
    std::string colorBG;
    std::string colorFG;
    std::string logo;
    std::string storeIcon;
    std::string socialImage;
    std::string crossPromo;
    std::string intersitial;
    std::string description;
    std::string androidLink;
    std::string iOSLink;

    // The colour texts read as HTML colours; opaque black when unreadable.
    engine::Color ColorFG() const;
    engine::Color ColorBG() const;

    bool operator==(const NimboGame&) const = default;
};
ENGINE_RECORD(NimboGame, pk, order, cross_promotion, name, slug, colorBG, colorFG, logo, storeIcon,
              socialImage, crossPromo, intersitial, description, androidLink, iOSLink)

// The games-list document.
struct NimboGames {
    std::vector<NimboGame> games;
};
ENGINE_RECORD(NimboGames, games)

// A list as the views receive it: none when there is no fresh list.
using GameList = std::optional<std::vector<NimboGame>>;

}  // namespace Corvane::CrossPromotion

#pragma once

#include <string>
#include <string_view>

#include "services/promo/NimboGame.h"

namespace Corvane::CrossPromotion {

// Store pages of the maker's games, as the games list gives them.
struct StoreLinks {
    // androidLink on Android, iOSLink on any other platform.
    static const std::string& ForThisPlatform(const NimboGame& game);
    // Opens https and store-scheme links ("market:", "itms-apps:"); anything else (an "intent:"
    // or "javascript:" link from a server answer) is logged and not opened.
    static bool Open(std::string_view url);
};

}  // namespace Corvane::CrossPromotion

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "services/promo/NimboGame.h"

namespace Corvane::CrossPromotion {

// The maker's games list as the game knows it: the last answer is kept in the preferences for
// one day and handed to the views through SuccessGamesEvent.
class CrossPromotionState {
public:
    static constexpr std::string_view JSON_STRING_KEY = "NIMBO_CROSS_PROMOTION_JSON_STRING";
    static constexpr std::string_view LAST_UPDATED_KEY = "NIMBO_CROSS_PROMOTION_LAST_UPDATED";
    static constexpr std::string_view DATE_FORMAT = "yyyy-MM-dd HH:mm";
    static constexpr std::string_view Path = "/api/game/";
    // The answer's cap, and the most games a list may hold.
    static constexpr std::size_t kMaxAnswerBytes = 256u * 1024u;
    static constexpr std::size_t kMaxGames = 100;

    using CrossPromotionSuccessEvent = void(const GameList& games_list);
    using CrossPromotionFailedEvent = void(const std::string& response);
    static inline engine::Event<CrossPromotionSuccessEvent> SuccessGamesEvent;
    static inline engine::Event<CrossPromotionFailedEvent> FailedGameEvent;

    // The games-list address; empty while the maker's host is not set.
    static std::string URL();

    // The time of the last answer, read back from the preferences once (whole minutes).
    static std::optional<engine::DateTime> lastUpdated();
    static void lastUpdated(std::optional<engine::DateTime> value);

    // The list while it is fresh (at most one day old, not from the future), else none.
    static GameList games();
    static void games(GameList value);

    static void SuccesfullCall(const std::string& response);
    static void FailedCall(const std::string& error);
    static void OnCacheFound();

    // Reads a games-list answer: an object whose "games" is an array of at most kMaxGames
    // objects. False, with the reason, for anything else.
    static bool TryRead(std::string_view text, std::vector<NimboGame>& games, std::string& why);

    static void Reset();
};

}  // namespace Corvane::CrossPromotion

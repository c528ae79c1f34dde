/*
 * Keeps the games list in memory and in the preferences, and tells listeners when it arrives or
 * fails. A fetched answer goes through TryRead; if it passes, its raw text and time are stored,
 * the parsed list is held in memory and the success event fires. Reads go through games(), which
 * checks the list's age first and parses the stored text only when memory is empty. Both paths
 * share the Memory record, and Reset empties it together with the event handlers.
 */
#include "services/promo/CrossPromotionState.h"

#include "engine/base/Culture.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "engine/base/TimeSpan.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/promo/MakerServer.h"

namespace Corvane::CrossPromotion {

namespace {

struct Memory {
    std::optional<engine::DateTime> lastUpdated;
    GameList games;
};

Memory& M() {
    static Memory memory;
    return memory;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<Corvane::CrossPromotion::CrossPromotionState>(),
                               [] { CrossPromotionState::Reset(); }};

}  // namespace

std::string CrossPromotionState::URL() { return MakerServer::Url(Path); }

// The preferences are consulted only while memory has no time. An unreadable entry leaves memory
// empty, so a later call tries it again and warns again.
std::optional<engine::DateTime> CrossPromotionState::lastUpdated() {
    if (!M().lastUpdated && engine::PlayerPrefs::HasKey(LAST_UPDATED_KEY)) {
        engine::DateTime stored;
        const std::string text = engine::PlayerPrefs::GetString(LAST_UPDATED_KEY);
        if (engine::DateTime::TryParseExact(text, DATE_FORMAT, engine::Culture::Invariant(),
                                            engine::DateTimeStyles::None, stored)) {
            M().lastUpdated = stored;
        } else {
            engine::Debug::LogWarning(
                "The games list's stored time cannot be read; the list counts as absent");
        }
    }
    return M().lastUpdated;
}

// Memory keeps the full time while the stored text has whole minutes, so 14:05:42 is read back in
// a later session as 14:05. None clears memory only; the stored time stays.
void CrossPromotionState::lastUpdated(std::optional<engine::DateTime> value) {
    M().lastUpdated = value;
    if (!value) return;
    const std::string text = value->ToString(DATE_FORMAT, engine::Culture::Invariant());
    engine::PlayerPrefs::SetString(LAST_UPDATED_KEY, text);
    engine::Debug::Log(engine::text::Format("{0} {1}", "Last updated:", text));
}

GameList CrossPromotionState::games() {
    const auto last = lastUpdated();
    engine::Debug::Log("Last updated: " + (last ? last->ToString() : std::string()));
    if (!last) return std::nullopt;
    // Exactly one day still counts as fresh: a list stamped Monday 10:00 is returned at Tuesday
    // 10:00 and withheld a second later.
    const engine::DateTime now = engine::DateTime::Now();
    // A time ahead of the clock (a clock turned back, a damaged entry) cannot vouch for the list.
    if (now - *last > engine::TimeSpan::FromDays(1) || *last > now) return std::nullopt;
    if (!M().games && engine::PlayerPrefs::HasKey(JSON_STRING_KEY)) {
        std::vector<NimboGame> stored;
        std::string why;
        if (TryRead(engine::PlayerPrefs::GetString(JSON_STRING_KEY), stored, why)) {
            M().games = std::move(stored);
        } else {
            engine::Debug::LogWarning("The stored games list is not a games list (" + why +
                                      "); it counts as absent");
        }
    }
    return M().games;
}

void CrossPromotionState::games(GameList value) { M().games = std::move(value); }

bool CrossPromotionState::TryRead(std::string_view text, std::vector<NimboGame>& games, std::string& why) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const auto document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        why = "the answer is not a JSON object";
        return false;
    }
    const auto found = document.find("games");
    if (found == document.end() || !found->is_array()) {
        why = "the answer has no games array";
        return false;
    }
    if (found->size() > kMaxGames) {
        why = "the answer lists more than " + std::to_string(kMaxGames) + " games";
        return false;
    }
    // Entries are gathered here and moved out at the end, so a bad entry leaves the caller's list
    // untouched.
    std::vector<NimboGame> read;
    for (const auto& entry : *found) {
        if (!entry.is_object()) {
            why = "an entry of games is not an object";
            return false;
        }
        NimboGame game;
        try {
            engine::JsonUtility::FromJsonValue(entry, game);
        } catch (const std::exception& e) {
            why = std::string("an entry of games cannot be read: ") + e.what();
            return false;
        }
        read.push_back(std::move(game));
    }
    games = std::move(read);
    return true;
}

void CrossPromotionState::SuccesfullCall(const std::string& response) {
    engine::Debug::Log(engine::text::Format("WWW Succes: {0}", response));
    std::vector<NimboGame> list;
    std::string why;
    // A malformed list is neither kept nor shown: it fails like a fetch error.
    if (!TryRead(response, list, why)) {
        engine::Debug::LogWarning("The games list was refused: " + why);
        if (FailedGameEvent.HasHandlers()) FailedGameEvent.Invoke(why);
        return;
    }
    engine::PlayerPrefs::SetString(JSON_STRING_KEY, response);
    // The time must be set before games() is called below, because games() returns none when the
    // time is missing or old. The raw text stored above lets a later session read the list through
    // the same TryRead.
    lastUpdated(engine::DateTime::Now());
    M().games = std::move(list);
    SuccessGamesEvent.Invoke(games());
}

void CrossPromotionState::FailedCall(const std::string& error) {
    engine::Debug::Log(engine::text::Format("WWW Error: {0}", error));
    if (FailedGameEvent.HasHandlers()) FailedGameEvent.Invoke(error);
}

// Listeners get none when the stored list is old or unreadable, so they must handle an empty
// optional.
void CrossPromotionState::OnCacheFound() {
    if (SuccessGamesEvent.HasHandlers()) SuccessGamesEvent.Invoke(games());
}

// The preferences are left alone, so the next read can load the list from them again.
void CrossPromotionState::Reset() {
    M() = Memory{};
    SuccessGamesEvent.Clear();
    FailedGameEvent.Clear();
}

}  // namespace Corvane::CrossPromotion

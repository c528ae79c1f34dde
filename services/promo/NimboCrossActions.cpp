/*
 * Gets the list of promoted games under way at start and spreads it over a row of entries. Start
 * either calls OnCacheFound after a short delay or posts a request whose answer OnGetResponse
 * hands to CrossPromotionState. The two classes here never call each other: the row takes its
 * lists from CrossPromotionState, through SuccessGamesEvent and again whenever it is enabled.
 */
#include "services/promo/NimboCrossActions.h"

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "services/promo/CrossPromotionState.h"
#include "services/promo/HttpRequestCore.h"

namespace Corvane::CrossPromotion {

namespace {

engine::Ref<NimboCrossActions>& Registered() {
    static engine::Ref<NimboCrossActions> instance;
    return instance;
}

// Dropping the reference makes the next Instance() search the scene again instead of returning an
// object from before the reset.
const engine::AutoReset kReset{engine::QualifiedTypeName<Corvane::CrossPromotion::NimboCrossActions>(),
                               [] { Registered().reset(); }};

using Handler = engine::Delegate<void(const GameList&)>;

}  // namespace

NimboCrossActions* NimboCrossActions::Instance() {
    // A failed search leaves the reference empty, so the result can be null and the next call
    // searches again.
    if (!Registered()) Registered() = engine::FindObjectOfType<NimboCrossActions>();
    return Registered().get();
}

std::string NimboCrossActions::GameName() const {
    if (!_hInsertitial) {
        engine::Debug::LogWarning("CrossInstertitial was not Assigned.");
        return {};
    }
    return _hInsertitial->gameName;
}

void NimboCrossActions::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }

void NimboCrossActions::Start() {
    const GameList cached = CrossPromotionState::games();
    // Without downloadOnEnable nothing is fetched here, even when no list is kept.
    if (!downloadOnEnable || cached) {
        StartRoutine(CacheFoundLater());
        return;
    }
    engine::Debug::Log("Games: none kept; fetching the list");
    GetGames();
}

engine::Routine NimboCrossActions::CacheFoundLater() {
    // NimboCrossInterstatial subscribes in its own Start, which may run after this one; the wait
    // gives it time to be listening before OnCacheFound runs.
    co_await engine::WaitForSeconds{0.2f};
    CrossPromotionState::OnCacheFound();
}

void NimboCrossActions::GetGames() {
    auto* http = Corvane::Http::HttpRequestCore::Instance();
    if (http == nullptr) return;
    // The answer may come after this object is gone, so the callback holds a Ref and tests it
    // before the call.
    http->HTTPPOST(
        CrossPromotionState::URL(), Corvane::Http::WWWForm{},
        [self = engine::Ref<NimboCrossActions>(this)](const engine::net::HttpRequest& r) {
            if (self) self->OnGetResponse(r);
        },
        CrossPromotionState::kMaxAnswerBytes);
}

void NimboCrossActions::OnGetResponse(const engine::net::HttpRequest& response) {
    const std::string error = response.error();
    if (!error.empty()) {
        CrossPromotionState::FailedCall(error);
    } else {
        CrossPromotionState::SuccesfullCall(response.text());
    }
}

void NimboCrossList::Awake() {
    CrossPromotionState::SuccessGamesEvent += Handler::Bind<&NimboCrossList::HandleGames>(this);
}

void NimboCrossList::OnDestroy() {
    // The binding must name the same method and object as in Awake, or the subscription would
    // outlive the row.
    CrossPromotionState::SuccessGamesEvent -= Handler::Bind<&NimboCrossList::HandleGames>(this);
}

// Picks up a list that came before this row was listening.
void NimboCrossList::OnEnable() { HandleGames(CrossPromotionState::games()); }

void NimboCrossList::HandleGames(const GameList& games) {
    // A null list leaves the row as it is, while an empty one hides its entries.
    if (!games) return;
    // With 5 items and 3 games, items 0 to 2 are filled and items 3 and 4 hidden. An unset item
    // still uses up its index, so the game at that position is skipped, not moved along.
    for (size_t i = 0; i < items.size(); ++i) {
        auto* entry = items[i].get();
        if (entry == nullptr) continue;
        if (i < games->size()) {
            // Activated before SetGame, because SetPictureAt starts no download for an object that
            // is inactive in the hierarchy.
            entry->gameObject()->SetActive(true);
            entry->SetGame((*games)[i]);
        } else {
            entry->SetGame(std::nullopt);
            entry->gameObject()->SetActive(false);
        }
    }
}

}  // namespace Corvane::CrossPromotion

#pragma once

#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "services/promo/NimboCrossGameEntry.h"
#include "services/promo/NimboCrossInterstatial.h"

namespace Corvane::CrossPromotion {

// Starts the games-list fetch once per run (when no fresh list is kept) and names this game
// for the promo claims. Kept across scene loads.
class NimboCrossActions : public engine::MonoBehaviour {
public:
    static NimboCrossActions* Instance();

    engine::Ref<NimboCrossInterstatial> _hInsertitial;
    bool downloadOnEnable = false;
    engine::Ref<engine::GameObject> crossPromoBanners;

    // The interstitial's game name; empty (with a warning) without an interstitial.
    std::string GameName() const;
    void GetGames();
    void OnGetResponse(const engine::net::HttpRequest& response);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine CacheFoundLater();
};

// Spreads the list over the row of entries, in the server's order; entries past the list are
// hidden.
class NimboCrossList : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<NimboCrossGameEntry>> items;

    void HandleGames(const GameList& games);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Corvane::CrossPromotion

/*
 * Fills three banners with games from the list and reports clicks on them. HandleGames runs for
 * each SuccessGamesEvent and on each enable; it chooses up to three list positions and gives each
 * to ShowOn, which notes the name and starts the download. Banner number, picture slot and index
 * in gameNames are the same number throughout, which lets OnPicture and ClickBannerPromo find
 * their banner.
 */
#include "services/promo/NimboCrossPromo.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/base/Random.h"
#include "engine/services/EngineAnalytics.h"
#include "engine/ui/Image.h"
#include "services/promo/CrossPromotionState.h"

namespace Corvane::CrossPromotion {

namespace {
using Handler = engine::Delegate<void(const GameList&)>;

// Takes one of `pool` uniformly and removes it; -1 when the pool is empty.
int Take(std::vector<int>& pool) {
    if (pool.empty()) return -1;
    const int at = engine::Random::Range(0, static_cast<int>(pool.size()));
    const int position = pool[static_cast<size_t>(at)];
    pool.erase(pool.begin() + at);
    return position;
}
}  // namespace

void NimboCrossPromo::Awake() {
    CrossPromotionState::SuccessGamesEvent += Handler::Bind<&NimboCrossPromo::HandleGames>(this);
}

void NimboCrossPromo::OnDestroy() {
    CrossPromotionState::SuccessGamesEvent -= Handler::Bind<&NimboCrossPromo::HandleGames>(this);
}

void NimboCrossPromo::OnEnable() {
    if (gameName.empty()) engine::Debug::LogError(gameObject()->name() + ":: Add a Game Name!", this);
    // No download starts while the view is inactive, so the kept list is handled again here. Each
    // enable therefore makes a new draw.
    HandleGames(CrossPromotionState::games());
}

void NimboCrossPromo::HandleGames(const GameList& games) {
    if (!games) return;
    const auto& list = *games;
    const int count = static_cast<int>(list.size());
    auto mayShow = [&](int p) { return list[static_cast<size_t>(p)].name != gameName; };

    // Banner 0: the list's first game, or another drawn from the rest.
    int first = -1;
    // For a list A, B, C, D where this game is C, banner 0 gets A and the pool below is B and D.
    // Where this game is A, banner 0 is drawn from B, C and D, and the other two stay in the pool.
    if (count > 0 && mayShow(0)) {
        first = 0;
    } else {
        std::vector<int> others;
        for (int p = 1; p < count; ++p)
            if (mayShow(p)) others.push_back(p);
        first = Take(others);
    }
    // Banners 1 and 2: different games of the rest, drawn without putting back.
    std::vector<int> pool;
    // Position 0 is left out because it is either on banner 0 already or this game itself.
    for (int p = 1; p < count; ++p)
        if (p != first && mayShow(p)) pool.push_back(p);
    const int second = Take(pool);
    if (second >= 0) {
        const std::string& secondName = list[static_cast<size_t>(second)].name;
        // A name can stand at several positions; removing them all keeps banner 2 from repeating
        // banner 1.
        std::erase_if(pool, [&](int p) { return list[static_cast<size_t>(p)].name == secondName; });
    }
    const int third = Take(pool);

    const int chosen[3] = {first, second, third};
    // The pointers lead into the list and hold only during the call; ShowOn copies the name, and
    // Download takes its own copy of the address.
    for (int banner = 0; banner < 3; ++banner)
        ShowOn(banner, chosen[banner] >= 0 ? &list[static_cast<size_t>(chosen[banner])] : nullptr);
}

void NimboCrossPromo::ShowOn(int banner, const NimboGame* game) {
    auto& holder = banners[static_cast<size_t>(banner)];
    auto* image = holder ? holder->GetComponent<engine::ui::Image>() : nullptr;
    // Noted even when the banner has no image, and emptied when there is no game for it.
    gameNames[static_cast<size_t>(banner)] = game ? game->name : std::string();
    if (game == nullptr) {
        if (image != nullptr) image->SetEnabled(false);
        return;
    }
    if (image == nullptr) return;
    engine::Debug::Log(game->crossPromo);
    SetPictureAt(banner, game->crossPromo, true);
}

void NimboCrossPromo::OnPicture(int slot, std::shared_ptr<engine::Sprite> sprite) {
    auto& holder = banners[static_cast<size_t>(slot)];
    auto* image = holder ? holder->GetComponent<engine::ui::Image>() : nullptr;
    if (image == nullptr) return;
    image->SetSprite(std::move(sprite));
    // ShowOn may have switched the image off for an earlier, shorter list, so it is switched on
    // again once it has a sprite.
    image->SetEnabled(true);
}

void NimboCrossPromo::ClickBannerPromo(int value) {
    // Tested before the value is used as an index; a wrong number is logged and sends no event.
    if (value < 0 || value >= static_cast<int>(gameNames.size())) {
        engine::Debug::LogWarning("ClickBannerPromo: there is no banner " + std::to_string(value));
        return;
    }
    engine::services::EngineAnalytics::CustomEvent(
        "Banner Promo Click", nlohmann::ordered_json{{"Game Name", gameNames[static_cast<size_t>(value)]}});
}

}  // namespace Corvane::CrossPromotion

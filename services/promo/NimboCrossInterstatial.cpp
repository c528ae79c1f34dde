/*
 * Chooses a game for the interstitial, gets its picture and shows the panel once that picture is
 * there. A list from SuccessGamesEvent runs OnGamesAreReady, SetGame and Refresh, which starts the
 * download; the base class answers through OnPictureStart and then OnPicture or OnPictureFailed.
 * Those callbacks set hasBeenLoaded, which ShowRoutine polls, so Show may be called before the
 * picture has come. A downloaded picture is also stored in the preferences, as the fallback for a
 * failed download.
 */
#include "services/promo/NimboCrossInterstatial.h"

#include <nlohmann/json.hpp>

#include "engine/base/Convert.h"
#include "engine/base/Debug.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/services/EngineAnalytics.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/promo/CrossPromotionState.h"
#include "services/promo/StoreLinks.h"

namespace Corvane::CrossPromotion {

engine::ui::Image* NimboCrossInterstatial::image() {
    if (!image_ && background) image_ = background->GetComponent<engine::ui::Image>();
    return image_.get();
}

bool NimboCrossInterstatial::CheckSettings() {
    // Both settings are tested before returning, so one start reports everything that is missing.
    bool complete = true;
    if (gameName.empty()) {
        engine::Debug::LogError(gameObject()->name() + ":: Add a Game Name!", this);
        complete = false;
    }
    if (tutorialFinishedPlayerPrefsKey.empty()) {
        engine::Debug::LogError(gameObject()->name() + ":: A tutorial-finished preference key is required!",
                                this);
        complete = false;
    }
    return complete;
}

void NimboCrossInterstatial::Start() {
    // With incomplete settings the view never subscribes, so no list picks a game for it.
    if (!CheckSettings()) return;
    CrossPromotionState::SuccessGamesEvent +=
        engine::Delegate<void(const GameList&)>::Bind<&NimboCrossInterstatial::OnGamesAreReady>(this);
    subscribed_ = true;
}

void NimboCrossInterstatial::OnDisable() {
    // OnDestroy calls this again after a disable, and Start may have stopped before subscribing;
    // the flag limits the removal to a subscription that exists.
    if (!subscribed_) return;
    CrossPromotionState::SuccessGamesEvent -=
        engine::Delegate<void(const GameList&)>::Bind<&NimboCrossInterstatial::OnGamesAreReady>(this);
    subscribed_ = false;
}

void NimboCrossInterstatial::OnDestroy() { OnDisable(); }

int NimboCrossInterstatial::Draw(const std::vector<NimboGame>& list,
                                 const std::vector<int>& positions) const {
    // The upper bound of Range has to be exclusive, as the result is used as an index. The caller
    // must pass at least one position.
    int drawn = positions[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(positions.size())))];
    // The cap ends the loop when this game's name is all there is to draw, so the result can still
    // be this game. With two positions, one of them this game, eleven even draws all hit it about
    // once in 2048.
    for (int again = 0; again < 10 && list[static_cast<size_t>(drawn)].name == gameName; ++again)
        drawn = positions[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(positions.size())))];
    return drawn;
}

void NimboCrossInterstatial::OnGamesAreReady(const GameList& games_list) {
    engine::Debug::Log("OnGames Ready");
    if (!games_list) return;
    const auto& list = *games_list;
    std::vector<int> priority;
    std::vector<int> secondary;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        // The two lists overlap: a value of 2 or more enters both, 1 enters only secondary, and 0
        // enters neither.
        if (list[static_cast<size_t>(i)].cross_promotion >= 2) priority.push_back(i);
        if (list[static_cast<size_t>(i)].cross_promotion >= 1) secondary.push_back(i);
    }
    int chosen = -1;
    // Two or more priority games are drawn among themselves, and the secondary ones are not
    // considered. A single priority game is taken without a draw, unless it is this very game.
    if (priority.size() >= 2) {
        chosen = Draw(list, priority);
    } else if (priority.size() == 1) {
        chosen = priority[0];
        // The single priority position is in secondary too, so a size of 2 means there is at least
        // one other position to draw.
        if (list[static_cast<size_t>(chosen)].name == gameName && secondary.size() >= 2)
            chosen = Draw(list, secondary);
    } else if (!secondary.empty()) {
        chosen = Draw(list, secondary);
    }
    // No entry is marked for promotion, so the game chosen earlier stays.
    if (chosen < 0) return;
    SetGame(list[static_cast<size_t>(chosen)]);
}

void NimboCrossInterstatial::SetGame(std::optional<NimboGame> game) {
    game_ = std::move(game);
    Refresh();
}

void NimboCrossInterstatial::Refresh() {
    if (!game_ || usingMemory) return;
    SetPicture(game_->intersitial, true);
    engine::PlayerPrefs::SetString(WebLinkPrefsKey, StoreLinks::ForThisPlatform(*game_));
}

// Makes ShowRoutine wait for the new picture instead of opening the panel with the previous one.
void NimboCrossInterstatial::OnPictureStart(int) { hasBeenLoaded = false; }

void NimboCrossInterstatial::OnPicture(int, std::shared_ptr<engine::Sprite> sprite) {
    // The callback receives a sprite and not the downloaded bytes, so the picture is encoded again
    // for storing.
    const std::string png = sprite->texture()->EncodeToPNG();
    if (auto* target = image()) target->SetSprite(sprite);
    usingMemory = false;
    hasBeenLoaded = true;
    // Preferences hold text, hence Base64 for the binary PNG. An empty encoding must not replace a
    // good stored copy.
    if (!png.empty()) engine::PlayerPrefs::SetString(ImagePrefsKey, engine::Convert::ToBase64String(png));
}

void NimboCrossInterstatial::OnPictureFailed(int, const std::string& why) {
    engine::Debug::Log("No internet conection or couldn't download the image");
    (void)why;
    // With nothing stored, hasBeenLoaded stays false and ShowRoutine gives up after its last wait.
    if (!engine::PlayerPrefs::HasKey(ImagePrefsKey)) return;
    std::string bytes;
    std::string fault;
    std::shared_ptr<engine::Sprite> sprite;
    // The stored copy passes the same header check as a download. A null sprite covers both text
    // that is not Base64 and bytes that are not a usable PNG.
    if (engine::Convert::TryFromBase64String(engine::PlayerPrefs::GetString(ImagePrefsKey), bytes))
        sprite = DecodePicture({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, fault);
    if (!sprite) {
        engine::Debug::LogWarning("The stored interstitial picture cannot be read; nothing is shown");
        return;
    }
    if (auto* target = image()) target->SetSprite(sprite);
    usingMemory = true;
    hasBeenLoaded = true;
}

void NimboCrossInterstatial::Show() { StartRoutine(ShowRoutine()); }

engine::Routine NimboCrossInterstatial::ShowRoutine() {
    co_await engine::WaitForSeconds{loadingTimeLogo};
    // The flag is tested before each wait and once after the last: 51 waits of 0.2 s are 10.2 s,
    // so with the default loadingTimeLogo of 2.1 s the routine gives up after about 12.3 s.
    for (int waits = 0;; ++waits) {
        if (hasBeenLoaded) {
            if (uiGO) uiGO->SetActive(true);
            ShowCrossPromo(game_ ? game_->name : std::string());
            co_return;
        }
        if (waits >= 51 || cancelLoad) co_return;
        co_await engine::WaitForSeconds{0.2f};
    }
}

void NimboCrossInterstatial::ClickPromo() {
    if (!game_) return;
    ClickCrossPromo(game_->name);
    StoreLinks::Open(StoreLinks::ForThisPlatform(*game_));
}

// Only reports the click; unlike ClickPromo it opens no store page.
void NimboCrossInterstatial::ClickBanner(const std::string& value) { ClickCrossPromo(value); }

void NimboCrossInterstatial::ClickCrossPromo(const std::string& name) {
    engine::services::EngineAnalytics::CustomEvent("Cross Promo Click",
                                                   nlohmann::ordered_json{{"Game Name", name}});
}

void NimboCrossInterstatial::ShowCrossPromo(const std::string& name) {
    engine::services::EngineAnalytics::CustomEvent("Cross Promo Show",
                                                   nlohmann::ordered_json{{"Game Name", name}});
}

}  // namespace Corvane::CrossPromotion

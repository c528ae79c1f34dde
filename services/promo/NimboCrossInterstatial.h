#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "services/promo/NimboCrossPicture.h"
#include "services/promo/NimboGame.h"

namespace Corvane::CrossPromotion {

// The full-screen interstitial promoting one of the maker's games. It picks its game whenever
// a list arrives and downloads its picture; the last picture shown is kept in "ImgIntersitial"
// for a later start without network. Nothing in the game starts Show.
class NimboCrossInterstatial : public NimboCrossPicture {
public:
    static constexpr std::string_view ImagePrefsKey = "ImgIntersitial";
    static constexpr std::string_view WebLinkPrefsKey = "WebLink";

    engine::Ref<engine::GameObject> background;
    engine::Ref<engine::GameObject> uiGO;
    std::string gameName;
    std::string tutorialFinishedPlayerPrefsKey;
    float loadingTimeLogo = 2.1f;
    bool hasBeenLoaded = false;
    bool usingMemory = false;
    bool cancelLoad = false;

    // The picture component, found on `background` at first use.
    engine::ui::Image* image();

    const std::optional<NimboGame>& game() const { return game_; }
    void SetGame(std::optional<NimboGame> game);
    void Refresh();

    void OnGamesAreReady(const GameList& games_list);
    // Waits loadingTimeLogo seconds, then shows the panel once the picture is in (polling every
    // 0.2 s, at most 51 times, until cancelLoad).
    void Show();
    void ClickPromo();
    void ClickBanner(const std::string& value);
    static void ClickCrossPromo(const std::string& gameName);
    static void ShowCrossPromo(const std::string& gameName);

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPictureStart(int slot) override;
    void OnPicture(int slot, std::shared_ptr<engine::Sprite> sprite) override;
    void OnPictureFailed(int slot, const std::string& why) override;

private:
    bool CheckSettings();
    // Up to eleven draws from `positions`, the last one taken as it comes.
    int Draw(const std::vector<NimboGame>& list, const std::vector<int>& positions) const;
    engine::Routine ShowRoutine();

    engine::Ref<engine::ui::Image> image_;
    std::optional<NimboGame> game_;
    bool subscribed_ = false;
};

}  // namespace Corvane::CrossPromotion

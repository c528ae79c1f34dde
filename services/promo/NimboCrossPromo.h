#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "services/promo/NimboCrossPicture.h"
#include "services/promo/NimboGame.h"

namespace Corvane::CrossPromotion {

// The strip of three banners of other games. Each banner shows a different game, never this
// one; a banner with no game left to show stays empty. A tap is counted and opens nothing.
class NimboCrossPromo : public NimboCrossPicture {
public:
    std::array<engine::Ref<engine::GameObject>, 3> banners;
    std::string gameName;
    std::array<std::string, 3> gameNames;

    void HandleGames(const GameList& games);
    void ClickBannerPromo(int value);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnPicture(int slot, std::shared_ptr<engine::Sprite> sprite) override;

private:
    void ShowOn(int banner, const NimboGame* game);
};

}  // namespace Corvane::CrossPromotion

#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace Corvane::Http {
class HttpRequestCore;
}
namespace Corvane::NetPromo {
class NimboNetActions;
}
namespace Corvane::CrossPromotion {
class NimboCrossActions;
class NimboCrossInterstatial;
class NimboCrossList;
class NimboCrossPromo;
}  // namespace Corvane::CrossPromotion

// The game scene's web and cross-promotion pieces. Every view is named after this game (the
// key file's project name) and starts on placeholder pictures until a download replaces them.
struct PromoBuilders {
    struct Objects {
        Corvane::Http::HttpRequestCore* http = nullptr;
        Corvane::CrossPromotion::NimboCrossActions* crossActions = nullptr;
        Corvane::CrossPromotion::NimboCrossInterstatial* interstitial = nullptr;
        Corvane::NetPromo::NimboNetActions* netActions = nullptr;
        engine::GameObject* settingsPanel = nullptr;
    };

    // Everything below, the panels under `interfaceCanvas`: the one call the game scene makes.
    static Objects BuildGameSceneObjects(engine::Transform* interfaceCanvas);

    static Corvane::Http::HttpRequestCore* BuildHttpRequestCore(engine::Transform* parent = nullptr);
    // The list fetch (downloadOnEnable on) wired to the interstitial.
    static Corvane::CrossPromotion::NimboCrossActions* BuildCrossActions(
        Corvane::CrossPromotion::NimboCrossInterstatial* interstitial, engine::Transform* parent = nullptr);
    static Corvane::NetPromo::NimboNetActions* BuildNetActions(engine::Transform* parent = nullptr);
    // The full-screen interstitial; its panel starts hidden.
    static Corvane::CrossPromotion::NimboCrossInterstatial* BuildInterstitial(engine::Transform* parent);
    // The "more games" row of four entries (icon, name, install button).
    static Corvane::CrossPromotion::NimboCrossList* BuildMoreGamesRow(engine::Transform* parent);
    // The strip of three banners.
    static Corvane::CrossPromotion::NimboCrossPromo* BuildStrip(engine::Transform* parent);

    static constexpr int kRowEntries = 4;
};

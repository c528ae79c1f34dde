#pragma once

#include <string_view>

// The game's scene list, in build order:
//
//   0 "StudioSplash"   the studio logo; loads the consent scene behind it and merges into it
//   1 "LoadingScreen"  loading tips and a bar; brings in the scene the title asked for
//   2 "Consent"        region, GDPR panel and age gate (the splash's default next scene)
//   3 "Title"          the game's title and the language choice; asks for "Game" through the
//                      loading screen
//   4 "Game"           the start-up: overlay, hub, interface, sound, tutorial nodes and the
//                      core managers
//   5 "GameFarm"       the farm world; its loading fades the overlay out again
//
// Scenes that wait for an animation (splash, title, loading screen) carry an animator whose
// events call the scene component at the animation's end.
struct GameScenes {
    static constexpr std::string_view StudioSplash = "StudioSplash";
    static constexpr std::string_view LoadingScreen = "LoadingScreen";
    static constexpr std::string_view Consent = "Consent";
    static constexpr std::string_view Title = "Title";
    static constexpr std::string_view Game = "Game";
    static constexpr std::string_view GameFarm = "GameFarm";

    static constexpr int StudioSplashIndex = 0;
    static constexpr int LoadingScreenIndex = 1;
    static constexpr int ConsentIndex = 2;
    static constexpr int TitleIndex = 3;
    static constexpr int GameIndex = 4;
    static constexpr int GameFarmIndex = 5;

    // Lengths of the scenes' own animations, seconds.
    // The saved flag of the first game scene load's analytics event, named after it.
    static constexpr std::string_view GameSceneLoadedFlag = "Tutorial:GameSceneLoaded";

    static constexpr float SplashAnimationTime = 1.5f;
    static constexpr float TitleAnimationTime = 1.5f;
    static constexpr float LoadingAnimationTime = 2.0f;

    struct Options {
        // Without a player at the screen the consent panel and age gate are answered from the
        // settings "headless.gdprConsent" and "headless.playerAge" by pressing their buttons.
        bool answerConsentFromSettings = false;
    };

    // Registers the templates, the animation events and every scene above. Once per engine run.
    static void Register(Options options);

    static void BuildStudioSplash();
    static void BuildLoadingScreen();
    static void BuildConsent(bool answerFromSettings);
    static void BuildTitle();
    static void BuildGame();
    static void BuildGameFarm();
    // The session and first-load trackers of the game scene.
    static void BuildTracking();
};

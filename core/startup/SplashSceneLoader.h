#pragma once

#include <memory>

#include "engine/runtime/AsyncOperation.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

// The studio splash: loads the next scene behind the logo and lets it in once the splash
// animation has ended. With the game's title present, the long variant runs: it shrinks the
// logo, fades the colour screen, writes the start-up age preference once, fills the bar and
// merges the splash into the next scene.
class SplashSceneLoader : public engine::MonoBehaviour {
public:
    static constexpr const char* ageDesignationPref = "USER_AGE";
    static constexpr int kDefaultAgeDesignation = 1800;

    static SplashSceneLoader* Instance();

    int sceneToLoad = 2;
    engine::Ref<engine::ui::Image> colorScreen;
    engine::Ref<engine::ui::CanvasGroup> gameSplashImage;
    engine::Ref<engine::ui::Image> progressBar;
    bool canContinue = false;

    // Called by the splash scene's animation: LoadGame when it begins, CanLoadNextScene at its end.
    void LoadGame();
    void CanLoadNextScene() { splashFinished_ = true; }

    bool SplashFinished() const { return splashFinished_; }
    engine::ui::Image* LogoRenderer();

protected:
    void Awake() override;

private:
    engine::Routine GameLoadRoutine();
    engine::Routine EmpthyLoadRoutine();
    engine::Routine ShrinkLogo(float step);

    bool splashFinished_ = false;
    engine::Ref<engine::ui::Image> logo_;
};

/*
 * Plays the splash on top of a scene that is loaded additively beneath it. LoadGame takes the long
 * routine when the title image is set and the short one otherwise. The long one waits for
 * splashFinished_, shrinks the logo, fades the colour screen, activates the scene, fades the title
 * and finally destroys the splash. The short one paces itself by the load's progress and activates
 * the scene between the shrink and the fade.
 */
#include "core/startup/SplashSceneLoader.h"

#include <string>

#include "engine/base/Debug.h"
#include "engine/base/Mathf.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

engine::Ref<SplashSceneLoader>& Shared() {
    static engine::Ref<SplashSceneLoader> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<SplashSceneLoader>(), [] { Shared().reset(); }};

}  // namespace

SplashSceneLoader* SplashSceneLoader::Instance() { return Shared().get(); }

// The splash that woke last is the one Instance returns; before any has woken it returns null.
void SplashSceneLoader::Awake() { Shared() = this; }

engine::ui::Image* SplashSceneLoader::LogoRenderer() {
    // Looked up on first use and then kept; a failed lookup is tried again on the next call.
    if (!logo_) logo_ = GetComponent<engine::ui::Image>();
    return logo_.get();
}

void SplashSceneLoader::LoadGame() {
    if (gameSplashImage) {
        StartRoutine(GameLoadRoutine());
    } else {
        StartRoutine(EmpthyLoadRoutine());
    }
}

// Each step shrinks the current scale, not the starting one, so the logo collapses faster and
// faster. With a step of 0.12 the factors are 0.88, then 0.76, and so on; the ninth step brings
// value to 1.08, which is clamped to 1 and lands exactly on zero.
engine::Routine SplashSceneLoader::ShrinkLogo(float step) {
    engine::Transform* logo = transform();
    float value = 0.0f;
    while (value <= 1.0f) {
        value += step;
        logo->SetLocalScale(
            engine::Vector3::Lerp(logo->localScale(), engine::Vector3::zero, engine::Mathf::Clamp01(value)));
        co_await engine::WaitForFixedUpdate{};
    }
}

engine::Routine SplashSceneLoader::GameLoadRoutine() {
    std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync(sceneToLoad, engine::LoadSceneMode::Additive);
    if (!load) co_return;
    // Keeps the new scene from showing before the splash animation has ended.
    load->SetAllowSceneActivation(false);
    while (!splashFinished_) co_await engine::NextFrame{};

    if (engine::ui::CanvasGroup* title = gameSplashImage.get()) title->gameObject()->SetActive(true);
    transform()->SetLocalScale(engine::Vector3(1.08f, 1.08f, 1.08f));
    co_await ShrinkLogo(0.12f);

    while (colorScreen && colorScreen->color().a > 0.0f) {
        engine::Color c = colorScreen->color();
        // From full alpha this takes seven fixed steps: six leave 0.1, and the seventh goes just
        // below zero and ends the loop.
        c.a -= 0.15f;
        colorScreen->SetColor(c);
        co_await engine::WaitForFixedUpdate{};
    }

    engine::Debug::Log("Splash shown for " + std::to_string(engine::Time::timeSinceLevelLoad()) + " s");
    // Written only when absent, so an age stored earlier is kept.
    if (!engine::PlayerPrefs::HasKey(ageDesignationPref))
        engine::PlayerPrefs::SetInt(ageDesignationPref, kDefaultAgeDesignation);
    canContinue = true;

    while (!canContinue) co_await engine::NextFrame{};
    load->SetAllowSceneActivation(true);

    while (!load->isDone()) {
        if (progressBar) progressBar->SetFillAmount(load->progress());
        co_await engine::NextFrame{};
    }
    if (progressBar) progressBar->SetFillAmount(1.0f);
    co_await engine::WaitForSeconds{0.5f};

    co_await engine::NextFrame{};
    while (gameSplashImage && gameSplashImage->alpha() > 0.0f) {
        // Scaled by deltaTime, unlike the colour fade: at 0.02 s a pass takes off 0.06, about 17
        // passes from full alpha.
        gameSplashImage->SetAlpha(gameSplashImage->alpha() - 3.0f * engine::Time::deltaTime());
        co_await engine::WaitForFixedUpdate{};
    }

    // Real time, so the pause does not depend on the time scale.
    co_await engine::WaitForSecondsRealtime{0.15f};
    // Merging needs two scenes; with a single one there is no scene at index 1.
    if (engine::SceneManager::sceneCount() > 1) {
        engine::SceneManager::MergeScenes(engine::SceneManager::GetSceneAt(0),
                                          engine::SceneManager::GetSceneAt(1));
    }
    engine::Transform* parent = transform()->parent();
    // Destroying the parent takes its other children along, so the whole splash goes and not just
    // the logo. It comes last because this routine runs on the object being destroyed.
    engine::Object::Destroy(parent != nullptr ? parent->gameObject() : gameObject());
}

engine::Routine SplashSceneLoader::EmpthyLoadRoutine() {
    std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync(sceneToLoad, engine::LoadSceneMode::Additive);
    if (!load) co_return;
    load->SetAllowSceneActivation(false);
    while (load->progress() < 0.9f) {
        engine::Debug::Log("Loading progress: " + std::to_string(load->progress()));
        co_await engine::NextFrame{};
    }
    co_await ShrinkLogo(0.1f);
    load->SetAllowSceneActivation(true);
    while (colorScreen && colorScreen->color().a > 0.0f) {
        engine::Color c = colorScreen->color();
        // A gentler fade than the long variant's: 17 fixed steps from full alpha.
        c.a -= 0.06f;
        colorScreen->SetColor(c);
        co_await engine::WaitForFixedUpdate{};
    }
}

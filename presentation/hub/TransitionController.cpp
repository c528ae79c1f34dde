/*
 * Drives a full-screen fade by moving fadeValue between 0 and 1 and writing it to a material's
 * threshold. FadeIn and FadeOut share one routine, which switches the event system off, steps the
 * value each frame, reports the end and then gives input back. The setters keep their value in a
 * field and pass it to the material if there is one. Without a material a fade still runs its
 * course and calls back.
 */
#include "presentation/hub/TransitionController.h"

#include "engine/base/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/storage/Resources.h"
#include "engine/ui/EventSystem.h"

namespace Corvane::CentrilizedManager {

void TransitionController::Awake() {
    if (!fadeMaterial_) fadeMaterial_ = engine::Resources::Load<engine::Material>(kMaterialPath);
    if (!fadeMaterial_) return;
    fadeMaterial_->SetFloat("_Threshold", 0.0f);
    fadeMaterial_->SetFloat("_Cutoff", fadeValue);
    fadeMaterial_->SetTexture("_TranTex", textureToStartWith);
    // The pattern keeps its proportions on any screen.
    const float aspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // The x scale is computed from y, not from the old x, so running this again on the same
    // material does not stretch it further. On a 1600 by 800 screen the aspect is 2, and a y scale
    // of 3 gives x 6.
    for (const char* property : {"_TranTex", "_PatternTex"}) {
        engine::Vector2 scale = fadeMaterial_->GetTextureScale(property);
        fadeMaterial_->SetTextureScale(property, {aspect * scale.y, scale.y});
    }
}

void TransitionController::OnDestroy() {
    // A fade cut short by the controller's end must not leave the interface without input.
    if (inputBlocked_) ReleaseInput();
}

void TransitionController::SetFadeMaterial(std::shared_ptr<engine::Material> material) {
    fadeMaterial_ = std::move(material);
    // A new material receives only the current threshold; its other properties stay as they are
    // until their setters are called.
    WriteThreshold();
}

void TransitionController::SetTransitionTexture(std::shared_ptr<engine::Texture> texture) {
    transitionTexture_ = std::move(texture);
    if (fadeMaterial_ && fadeMaterial_->HasProperty("_TranTex"))
        fadeMaterial_->SetTexture("_TranTex", transitionTexture_);
}

void TransitionController::SetPatternTexture(std::shared_ptr<engine::Texture> texture) {
    patternTexture_ = std::move(texture);
    if (fadeMaterial_) fadeMaterial_->SetTexture("_PatternTex", patternTexture_);
}

void TransitionController::SetFadeBorder(float value) {
    fadeBorder_ = value;
    if (fadeMaterial_) fadeMaterial_->SetFloat("_FadeBorder", value);
}

void TransitionController::SetNegative(bool value) {
    negative_ = value;
    if (fadeMaterial_) fadeMaterial_->SetFloat("_Negative", value ? 1.0f : 0.0f);
}

void TransitionController::SetTransitionColor(engine::Color value) {
    transitionColor_ = value;
    if (fadeMaterial_ && fadeMaterial_->HasProperty("_Color")) fadeMaterial_->SetColor("_Color", value);
}

void TransitionController::SetUseColor(bool value) {
    useColor_ = value;
    if (fadeMaterial_ && fadeMaterial_->HasProperty("_UseColor"))
        fadeMaterial_->SetFloat("_UseColor", value ? 1.0f : 0.0f);
}

void TransitionController::WriteThreshold() {
    if (fadeMaterial_) fadeMaterial_->SetFloat("_Threshold", fadeValue);
}

// Jumps to the fully faded-in value without blocking input or raising an end event.
void TransitionController::ForceTransition() {
    fadeValue = 1.0f;
    WriteThreshold();
}

void TransitionController::FadeIn(float speed, Callback FadeInFinished) {
    StartFade(1, speed, std::move(FadeInFinished));
}

void TransitionController::FadeOut(float speed, Callback FadeOutFinished) {
    StartFade(0, speed, std::move(FadeOutFinished));
}

void TransitionController::StartFade(int direction, float speed, Callback callback) {
    // One fade at a time: a fade stopped before its end raises no end event and runs no callback.
    // Input it had blocked stays blocked until the new fade releases it.
    if (fadeRoutine_) StopRoutine(fadeRoutine_);
    fadeRoutine_ = StartRoutine(Fade(direction, speed, std::move(callback)));
}

void TransitionController::BlockInput() {
    // The object is remembered because ReleaseInput has to switch on the very one that was
    // switched off here.
    if (!eventSystemObj) {
        if (engine::ui::EventSystem* current = engine::ui::EventSystem::current())
            eventSystemObj = current->gameObject();
    }
    if (engine::GameObject* es = eventSystemObj.get()) es->SetActive(false);
    inputBlocked_ = true;
}

void TransitionController::ReleaseInput() {
    inputBlocked_ = false;
    engine::GameObject* kept = eventSystemObj.get();
    if (kept == nullptr) return;
    kept->SetActive(true);
    // If other event systems turned up besides the kept one, their objects are destroyed so that a
    // single one remains.
    auto systems = engine::FindObjectsOfType<engine::ui::EventSystem>(true);
    if (systems.size() < 2) return;
    for (engine::ui::EventSystem* system : systems)
        if (system->gameObject() != kept) engine::Object::Destroy(system->gameObject());
}

engine::Routine TransitionController::Fade(int direction, float speed, Callback callback) {
    co_await engine::WaitForEndOfFrame{};
    BlockInput();
    // The direction doubles as the shader flag: 1 for a fade in, 0 for a fade out. With pingPong
    // set the material keeps its own value.
    if (!pingPong && fadeMaterial_) fadeMaterial_->SetInt("_Negative", direction);
    const bool in = direction == 1;
    float t = in ? 0.0f : 1.0f;
    auto going = [this, in] { return in ? fadeValue < 1.0f : fadeValue > 0.0f; };
    if (speed <= 0.0f && going()) {
        // No duration: the fade is over at once (a division by it would never end).
        fadeValue = in ? 1.0f : 0.0f;
        WriteThreshold();
    }
    while (going()) {
        // Despite its name, speed is the duration in seconds: with 0.5 and frames of 0.1 seconds,
        // t moves by 0.2 a frame and the fade takes about five steps.
        t += (in ? 1.0f : -1.0f) * engine::Time::deltaTime() / speed;
        fadeValue = engine::Mathf::Clamp01(t);
        WriteThreshold();
        co_await engine::NextFrame{};
    }
    // Reached even when fadeValue was already at its target and the loop never ran, so a caller
    // waiting for the end is still told.
    if (in) {
        EndFadeIn.Invoke();
    } else {
        EndFadeOut.Invoke();
    }
    if (callback) callback();
    // Input returns one frame after the callback, so the callback itself runs with the interface
    // still blocked.
    co_await engine::NextFrame{};
    ReleaseInput();
}

}  // namespace Corvane::CentrilizedManager

#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/base/Event.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"

namespace Corvane::CentrilizedManager {

// A full-screen shader wipe: covers (fade in) and uncovers (fade out) the screen by driving the
// transition material's "_Threshold", with the interface's input switched off while it runs.
class TransitionController : public engine::MonoBehaviour {
public:
    using FadeInEvent = engine::Event<void()>;
    using FadeOutEvent = engine::Event<void()>;
    using Callback = engine::Delegate<void()>;

    static constexpr const char* kMaterialPath = "FadeMaterial/TransitionShaderWithTexture";

    // Coverage: 0 uncovered, 1 covered.
    float fadeValue = 0.0f;
    engine::Ref<engine::GameObject> eventSystemObj;
    std::shared_ptr<engine::Texture> textureToStartWith;
    // When set, a fade leaves the material's direction flag alone.
    bool pingPong = false;

    FadeInEvent EndFadeIn;
    FadeOutEvent EndFadeOut;

    // ---- material settings: each stores its value and writes the material ----
    const std::shared_ptr<engine::Material>& FadeMaterial() const { return fadeMaterial_; }
    void SetFadeMaterial(std::shared_ptr<engine::Material> material);
    const std::shared_ptr<engine::Texture>& TransitionTexture() const { return transitionTexture_; }
    void SetTransitionTexture(std::shared_ptr<engine::Texture> texture);
    const std::shared_ptr<engine::Texture>& PatternTexture() const { return patternTexture_; }
    void SetPatternTexture(std::shared_ptr<engine::Texture> texture);
    float FadeBorder() const { return fadeBorder_; }
    void SetFadeBorder(float value);
    bool Negative() const { return negative_; }
    void SetNegative(bool value);
    engine::Color TransitionColor() const { return transitionColor_; }
    void SetTransitionColor(engine::Color value);
    bool UseColor() const { return useColor_; }
    void SetUseColor(bool value);

    // Covered at once.
    void ForceTransition();
    // Covers the screen over `speed` seconds of game time (0 or less: at once), then calls back.
    void FadeIn(float speed, Callback FadeInFinished = {});
    // Uncovers the screen the same way.
    void FadeOut(float speed, Callback FadeOutFinished = {});

    // Whether a fade has switched the interface's input off and not given it back yet.
    bool IsInputBlocked() const { return inputBlocked_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartFade(int direction, float speed, Callback callback);
    engine::Routine Fade(int direction, float speed, Callback callback);
    void WriteThreshold();
    void BlockInput();
    void ReleaseInput();

    engine::RoutineHandle fadeRoutine_;
    std::shared_ptr<engine::Material> fadeMaterial_;
    std::shared_ptr<engine::Texture> transitionTexture_;
    std::shared_ptr<engine::Texture> patternTexture_;
    float fadeBorder_ = 0.0f;
    bool negative_ = false;
    engine::Color transitionColor_ = engine::Color::black;
    bool useColor_ = false;
    bool inputBlocked_ = false;
};

}  // namespace Corvane::CentrilizedManager

#pragma once

#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"

// The full-screen image over everything, faded to cover scene changes, the end of start-up,
// window transitions and camera jumps. Made from the "ScreenEffectsManager" template on first
// use and kept for the whole run.
class ScreenEffectsManager : public engine::MonoBehaviour {
public:
    using Callback = engine::Delegate<void()>;

    static constexpr const char* TemplatePath = "ScreenEffectsManager";

    engine::Ref<engine::ui::Image> overlayImage;
    bool Initialized = false;

    static ScreenEffectsManager* Instance();
    static void SetInstance(ScreenEffectsManager* value);

    // Fades run on unscaled time: they cover window transitions, which play while the game's
    // time scale is zero. Neither stops a fade already running on the image.
    void OverlayFadeTo(float endAlpha, float duration, Callback OnComplete = {}, float delay = 0.0f);
    void OverlayColorTo(engine::Color color, float duration, Callback OnComplete = {}, float delay = 0.0f);

protected:
    void Awake() override;

private:
    // Without an overlay image nothing is faded, but the caller is still told it is done (a
    // window waiting for the fade would wait for ever); the missing image is logged once.
    bool NoImage(const Callback& OnComplete);
    bool missingImageLogged_ = false;
};

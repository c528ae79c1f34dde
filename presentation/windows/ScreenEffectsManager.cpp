/*
 * Keeps one shared overlay manager and fades or tints its image. The shared reference is filled by
 * Instance, which builds the object from a template on demand, by SetInstance, or by the Awake of
 * a manager not yet marked Initialized. Both overlay calls first go through NoImage, then either
 * start a tween or set the colour at once, and the caller's callback follows in each case.
 */
#include "presentation/windows/ScreenEffectsManager.h"

#include "engine/base/Debug.h"

#include <memory>

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Template.h"
#include "engine/storage/Resources.h"
#include "engine/tween/TweenShortcuts.h"

namespace {

engine::Ref<ScreenEffectsManager>& Shared() {
    static engine::Ref<ScreenEffectsManager> instance;
    return instance;
}

// Registers a reset that empties the shared reference, so the next Instance call builds a manager
// again.
const engine::AutoReset kReset{engine::QualifiedTypeName<ScreenEffectsManager>(), [] { Shared().reset(); }};

void Call(const ScreenEffectsManager::Callback& cb) {
    if (cb) cb();
}

}  // namespace

ScreenEffectsManager* ScreenEffectsManager::Instance() {
    if (Shared()) return Shared().get();
    // Built under an inactive holder, so the copy starts inactive and registers here first.
    engine::GameObject* holder = engine::GameObject::Create("TempHandler");
    holder->SetActive(false);
    auto templ = engine::Resources::Load<engine::Template>(TemplatePath);
    // Nothing is stored when the template fails to load, so the caller gets null and the next call
    // tries again.
    if (!templ) {
        engine::Object::Destroy(holder);
        return nullptr;
    }
    engine::GameObject* copy = engine::Object::Instantiate(*templ, holder->transform());
    ScreenEffectsManager* manager = copy->GetComponent<ScreenEffectsManager>();
    if (manager != nullptr) {
        // Both are set before the copy is activated: its Awake then finds Initialized true and
        // returns without registering a second time.
        Shared() = manager;
        manager->Initialized = true;
    }
    // The copy must leave the holder before it can become active, and before the holder is
    // destroyed, which would take its children with it.
    copy->transform()->SetParent(nullptr, true);
    copy->SetActive(true);
    engine::Object::DontDestroyOnLoad(copy);
    engine::Object::Destroy(holder);
    return Shared().get();
}

void ScreenEffectsManager::SetInstance(ScreenEffectsManager* value) { Shared() = value; }

void ScreenEffectsManager::Awake() {
    // Only a manager that Instance did not build gets past this line; it registers itself and is
    // kept across scene loads here.
    if (Initialized) return;
    Shared() = this;
    Initialized = true;
    engine::Object::DontDestroyOnLoad(gameObject());
}

// Returns true when the caller should stop, having already run the callback; the flag limits only
// the log, not the callback.
bool ScreenEffectsManager::NoImage(const Callback& OnComplete) {
    if (overlayImage) return false;
    if (!missingImageLogged_) {
        missingImageLogged_ = true;
        engine::Debug::LogWarning("The screen overlay has no image; its fades only call back", this);
    }
    Call(OnComplete);
    return true;
}

void ScreenEffectsManager::OverlayFadeTo(float endAlpha, float duration, Callback OnComplete, float delay) {
    if (NoImage(OnComplete)) return;
    engine::ui::Image* image = overlayImage.get();
    if (duration > 0.0f) {
        auto tween = engine::tween::DOFade(image, endAlpha, duration)
                         .SetDelay(delay)
                         .SetEase(engine::tween::Ease::Linear)
                         .SetUpdate(true);
        // The callback is attached to the tween, so it runs after the delay and the fade; in the
        // branch below it runs before this method returns, and the delay plays no part.
        if (OnComplete) tween.OnComplete(OnComplete);
    } else {
        // Only the alpha is replaced; red, green and blue stay as the image has them, whereas
        // OverlayColorTo sets all four.
        engine::Color c = image->color();
        c.a = endAlpha;
        image->SetColor(c);
        Call(OnComplete);
    }
}

void ScreenEffectsManager::OverlayColorTo(engine::Color color, float duration, Callback OnComplete,
                                          float delay) {
    if (NoImage(OnComplete)) return;
    engine::ui::Image* image = overlayImage.get();
    if (duration > 0.0f) {
        auto tween = engine::tween::DOColor(image, color, duration)
                         .SetDelay(delay)
                         .SetEase(engine::tween::Ease::Linear)
                         .SetUpdate(true);
        if (OnComplete) tween.OnComplete(OnComplete);
    } else {
        // Like OverlayFadeTo: an instant change still tells the caller it is done.
        image->SetColor(color);
        Call(OnComplete);
    }
}

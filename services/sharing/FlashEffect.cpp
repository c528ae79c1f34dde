/*
 * Shows an image for two frames and hides it again, either as a routine of its own or as one the
 * caller waits on, with the component started last as the shared instance.
 */
#include "services/sharing/FlashEffect.h"

#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"

namespace {

engine::Ref<FlashEffect>& Shared() {
    static engine::Ref<FlashEffect> instance;
    return instance;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<FlashEffect>(), [] { Shared().reset(); }};

}  // namespace

FlashEffect* FlashEffect::instance() { return Shared().get(); }

void FlashEffect::Start() {
    Shared() = this;
    if (!spriteIMG) spriteIMG = GetComponent<engine::ui::Image>();
}

void FlashEffect::OnDestroy() {
    // A newer component may have taken the place already; only the registered one clears it.
    if (Shared().get() == this) Shared().reset();
}

void FlashEffect::MakeFlash() {
    if (spriteIMG) spriteIMG->SetEnabled(true);
    StartRoutine(FadeOut());
}

engine::Routine FlashEffect::MakeFlashCo() {
    // Switched on before the routine is made, so the image is already enabled when the caller gets
    // it.
    if (spriteIMG) spriteIMG->SetEnabled(true);
    return FadeOut();
}

engine::Routine FlashEffect::FadeOut() {
    engine::Debug::Log("FLASHING SOUND");
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (spriteIMG) spriteIMG->SetEnabled(false);
}

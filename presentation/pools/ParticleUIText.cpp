/*
 * Fills a floating text, lets it rise while fading out, and returns its object to the pool named
 * poolKey. FadeText does not call DespawnParticle, so the return is a separate step for the
 * caller. Unset references are skipped.
 */
#include "presentation/pools/ParticleUIText.h"

#include "engine/base/Delegate.h"
#include "engine/tween/TweenShortcuts.h"
#include "presentation/pools/PoolManager.h"

void ParticleUIText::SetAmountText(int32_t amount) {
    if (coinAmountText) coinAmountText->SetText(std::to_string(amount));
}

void ParticleUIText::SetText(const std::string& text, bool isImageActive) {
    if (coinAmountText) coinAmountText->SetText(text);
    if (particleImage) particleImage->SetActive(isImageActive);
}

void ParticleUIText::FadeText(float time) {
    engine::Transform* t = transform();
    // The end height is fixed at the call: a text at y = 3 rises to y = 5.
    engine::tween::DOMoveY(t, t->position().y + 2.0f, time)
        .SetEase(engine::tween::Ease::Linear)
        .OnUpdate(engine::Delegate<void()>::Bind(this, [t] {
            engine::Vector3 p = t->localPosition();
            p.z = 0.0f;
            t->SetLocalPosition(p);
        }));
    if (engine::ui::CanvasGroup* group = particleCanvasgroup.get()) {
        // The callback holds a Ref and tests it, so a group gone before the fade ends is left
        // alone.
        engine::Ref<engine::ui::CanvasGroup> keep(group);
        engine::tween::DOFade(group, 0.0f, time)
            .SetEase(engine::tween::Ease::Linear)
            .OnComplete(engine::Delegate<void()>::Bind(this, [keep] {
                // Opaque again for its next use from the pool.
                if (keep) keep->SetAlpha(1.0f);
            }));
    }
}

void ParticleUIText::DespawnParticle() {
    if (objectToDespawn) PoolManager::Instance()->Pools[poolKey].Despawn(objectToDespawn.get());
}

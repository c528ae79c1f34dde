/*
 * Takes a text particle from the interface pool, moves it over the target and starts its fade.
 */
#include "economy/stores/BuyAmountParticle.h"

#include <string>

#include "engine/base/Debug.h"
#include "farm/camera/CameraRefs.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/ParticleUIText.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"

void SpawnBuyAmountParticle(engine::Transform* target, int32_t amount) {
    const std::string key(PoolKeys::UIBuySeedParticleKey);
    ParticleManager* particles = ParticleManager::instance();
    PoolManager* pools = PoolManager::Instance();
    // Checked up front, so a scene without the pool costs a warning and not a failed spawn.
    if (particles == nullptr || pools == nullptr || !pools->Pools.Contains(key)) {
        engine::Debug::LogWarning("No " + key + " particles in this scene");
        return;
    }
    // Stays at zero when there is no menu camera; with a target, the position is overwritten below
    // anyway.
    engine::Vector3 origin{};
    if (MenuCameraRef* cameras = MenuCameraRef::Instance();
        cameras != nullptr && cameras->MenuCamera() != nullptr)
        origin = cameras->MenuCamera()->ScreenToWorldPoint({0, 0, 0});
    engine::GameObject* go = particles->GenerateUIParticle(key, origin, 1.0f);
    if (go == nullptr) return;
    // Without a target the particle stays at the origin it was generated at.
    if (target != nullptr) go->transform()->SetPosition(target->position());
    if (auto* text = go->GetComponent<ParticleUIText>()) {
        text->SetAmountText(amount);
        text->FadeText(1.0f);
    }
}

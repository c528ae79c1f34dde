/*
 * Flies reusable images to a target, singly or in timed bunches. The bunch calls start the Bunch
 * routine, which launches its images through SpawnParticle or SpawnParticleOnLayer; these end in
 * Spawn, which takes the front image of currencyPool, creating one if needed, and starts its
 * flight. The end of the flight raises AnimationEnd, through which EnqueueParticle hides the image
 * and returns it to the queue.
 */
#include "presentation/pools/ParticleController.h"

#include <utility>

#include "engine/base/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace Corvane::Particles {

void ParticleController::SpawnBunch(int steps, engine::Vector3 ImagePosition,
                                    std::shared_ptr<engine::Sprite> iSprite, eParticleTarget target,
                                    float delay, Action endCallback, Action intervalCallback,
                                    Action spawnCallback) {
    // The index is handed on unresolved with byIndex true, so the target is looked up at each
    // spawn, and a bad index throws inside the routine, not here.
    StartRoutine(Bunch(steps, ImagePosition, std::move(iSprite), target, nullptr, true, delay,
                       std::move(endCallback), std::move(intervalCallback), std::move(spawnCallback),
                       Layer{}));
}

void ParticleController::SpawnBunch(int steps, engine::Vector3 ImagePosition,
                                    std::shared_ptr<engine::Sprite> iSprite, engine::Transform* target,
                                    float delay, Action endCallback, Action intervalCallback,
                                    Action spawnCallback) {
    // The coins value is a filler: with byIndex false, Bunch reads only the transform.
    StartRoutine(Bunch(steps, ImagePosition, std::move(iSprite), eParticleTarget::coins, target, false, delay,
                       std::move(endCallback), std::move(intervalCallback), std::move(spawnCallback),
                       Layer{}));
}

void ParticleController::TrySpawnBunchOnLayer(int steps, engine::Vector3 ImagePosition,
                                              std::shared_ptr<engine::Sprite> iSprite, eParticleTarget target,
                                              float delay, Action endCallback, Action intervalCallback,
                                              Action spawnCallback, bool customLayer,
                                              std::string customLayerName) {
    // Layer::used is true even when customLayer is false, so these images still go through
    // PlayOnLayer.
    StartRoutine(Bunch(steps, ImagePosition, std::move(iSprite), target, nullptr, true, delay,
                       std::move(endCallback), std::move(intervalCallback), std::move(spawnCallback),
                       Layer{true, customLayer, std::move(customLayerName)}));
}

void ParticleController::TrySpawnBunchOnLayer(int steps, engine::Vector3 ImagePosition,
                                              std::shared_ptr<engine::Sprite> iSprite,
                                              engine::Transform* target, float delay, Action endCallback,
                                              Action intervalCallback, Action spawnCallback, bool customLayer,
                                              std::string customLayerName) {
    StartRoutine(Bunch(steps, ImagePosition, std::move(iSprite), eParticleTarget::coins, target, false, delay,
                       std::move(endCallback), std::move(intervalCallback), std::move(spawnCallback),
                       Layer{true, customLayer, std::move(customLayerName)}));
}

// The parameters are taken by value because the routine outlives the call that started it; a
// reference to a caller's string or callback could dangle after the first wait.
engine::Routine ParticleController::Bunch(int steps, engine::Vector3 imagePosition,
                                          std::shared_ptr<engine::Sprite> sprite, eParticleTarget targetIndex,
                                          engine::Ref<engine::Transform> targetTransform, bool byIndex,
                                          float delay, Action endCallback, Action intervalCallback,
                                          Action spawnCallback, Layer layer) {
    // With steps at 0 or below the loop body is skipped, so no callback runs, endCallback
    // included.
    for (int i = 0; i < steps; ++i) {
        // With steps = 3, images 0 and 1 carry intervalCallback and image 2 carries endCallback;
        // with steps = 1 the single image carries endCallback.
        Action arrival = i == steps - 1 ? endCallback : intervalCallback;
        if (byIndex) {
            if (layer.used) {
                SpawnParticleOnLayer(imagePosition, sprite, targetIndex, arrival, layer.custom, layer.name);
            } else {
                SpawnParticle(imagePosition, sprite, targetIndex, arrival);
            }
        } else {
            if (layer.used) {
                SpawnParticleOnLayer(imagePosition, sprite, targetTransform.get(), arrival, layer.custom,
                                     layer.name);
            } else {
                SpawnParticle(imagePosition, sprite, targetTransform.get(), arrival);
            }
        }
        // Runs after the spawn call whether or not an image was launched: while the canvas is
        // hidden the index forms return early, and that image's arrival callback is dropped.
        if (spawnCallback) spawnCallback();
        co_await engine::WaitForSeconds{delay};
    }
}

engine::Transform* ParticleController::TargetAt(eParticleTarget target) const {
    // A negative value turns into a very large size_t, so the one comparison below rejects both
    // ends of the range.
    const auto index = static_cast<size_t>(target);
    if (index >= ParticleTargets.size()) {
        throw engine::IndexOutOfRangeException("ParticleController has no particle target " +
                                               std::to_string(static_cast<int>(target)));
    }
    // An entry that exists but is unset comes back as null, which Spawn turns into a
    // NullReferenceException.
    return ParticleTargets[index].get();
}

// Looks only at the direct parent's own flag: an inactive object higher up does not count, and a
// missing canvas or parent counts as visible.
bool ParticleController::CanvasHidden() const {
    if (!CanvasRect) return false;
    engine::Transform* parent = CanvasRect->parent();
    return parent != nullptr && !parent->gameObject()->activeSelf();
}

void ParticleController::SpawnParticle(engine::Vector3 origin, std::shared_ptr<engine::Sprite> iSprite,
                                       eParticleTarget target, Action endCallBack) {
    // Comes before TargetAt, so a bad index raises nothing while the canvas is hidden.
    if (CanvasHidden()) return;
    Spawn(origin, std::move(iSprite), TargetAt(target), std::move(endCallBack), Layer{});
}

void ParticleController::SpawnParticle(engine::Vector3 origin, std::shared_ptr<engine::Sprite> iSprite,
                                       engine::Transform* target, Action endCallBack) {
    // No visibility check here, unlike the index form: a transform target spawns even under a
    // hidden canvas.
    Spawn(origin, std::move(iSprite), target, std::move(endCallBack), Layer{});
}

void ParticleController::SpawnParticleOnLayer(engine::Vector3 origin, std::shared_ptr<engine::Sprite> iSprite,
                                              eParticleTarget target, Action endCallBack, bool customLayer,
                                              const std::string& customLayerName) {
    if (CanvasHidden()) return;
    Spawn(origin, std::move(iSprite), TargetAt(target), std::move(endCallBack),
          Layer{true, customLayer, customLayerName});
}

void ParticleController::SpawnParticleOnLayer(engine::Vector3 origin, std::shared_ptr<engine::Sprite> iSprite,
                                              engine::Transform* target, Action endCallBack, bool customLayer,
                                              const std::string& customLayerName) {
    Spawn(origin, std::move(iSprite), target, std::move(endCallBack),
          Layer{true, customLayer, customLayerName});
}

void ParticleController::Spawn(engine::Vector3 origin, std::shared_ptr<engine::Sprite> sprite,
                               engine::Transform* target, Action endCallBack, const Layer& layer) {
    // Checked before the queue is touched, so a failed spawn does not use up an image.
    if (target == nullptr)
        throw engine::NullReferenceException("ParticleController: the particle target is not set");
    // Images destroyed with their scene may still sit in the queue.
    while (!currencyPool.empty() && !currencyPool.front()) currencyPool.pop_front();
    // After the pruning above the front is either live or absent. CreateNewObject appends an image
    // or throws, so front() is valid below.
    if (currencyPool.empty()) CreateNewObject();

    CurvedAnimation* image = currencyPool.front().get();
    // Set before Play, which starts the flight that will consume it. An empty callback leaves
    // endCall as it is; for an image that has landed, Flight has already cleared it.
    if (endCallBack) image->endCall = std::move(endCallBack);
    if (sprite) {
        if (engine::ui::Image* picture = image->mRenderer()) picture->SetSprite(sprite);
    }
    // Taken off the queue before the flight starts, so the next spawn cannot hand out the same
    // image while it is in the air.
    currencyPool.pop_front();

    // The position is read once, at launch; a target that moves later is not followed.
    const engine::Vector3 targetPoint = target->position();
    if (!layer.used) {
        image->Play(origin, targetPoint, sprite);
    } else if (layer.custom) {
        image->PlayOnLayer(origin, targetPoint, sprite, true, layer.name);
    } else {
        image->PlayOnLayer(origin, targetPoint, sprite, false, std::string(DefaultLayerName));
    }
}

void ParticleController::CreateNewObject() {
    engine::GameObject* copy = Instantiate(template_, CanvasRect.get());
    auto* image = copy != nullptr ? copy->GetComponent<CurvedAnimation>() : nullptr;
    if (image == nullptr) {
        // The unusable copy is destroyed before the throw, or it would stay behind on the canvas.
        if (copy != nullptr) Destroy(copy);
        throw engine::InvalidOperationException(
            "ParticleController: the particle template has no CurvedAnimation");
    }
    currencyPool.emplace_back(image);
    copy->transform()->SetParent(CanvasRect.get(), true);
    // Local scale is set to 1 after the parenting, so the copies share one scale relative to the
    // canvas whatever the template had.
    copy->transform()->SetLocalScale(engine::Vector3{1.0f, 1.0f, 1.0f});
    // Subscribed once, at creation, and kept across flights, so reuse needs no new subscription.
    // Interrupt clears AnimationEnd, after which the image no longer comes back here.
    image->AnimationEnd +=
        CurvedAnimation::CurrencyDelegate::Bind<&ParticleController::EnqueueParticle>(this);
}

// Images return at the tail while Spawn takes from the head, so they are used in turn.
void ParticleController::EnqueueParticle(CurvedAnimation* lAnimation) {
    if (lAnimation == nullptr) return;
    lAnimation->gameObject()->SetActive(false);
    currencyPool.emplace_back(lAnimation);
}

engine::Vector3 ParticleController::transformWorldToCanvas(engine::Transform* WorldObject) const {
    engine::Camera* camera = engine::Camera::main();
    if (WorldObject == nullptr || camera == nullptr || !CanvasRect) return engine::Vector3{0.0f, 0.0f, 0.0f};
    // Two conversions: the object's world position to a screen point through the main camera, then
    // that point to a world position on the canvas rectangle.
    const engine::Vector3 screen = camera->WorldToScreenPoint(WorldObject->position());
    engine::Vector3 world;
    if (!engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(
            CanvasRect.get(), engine::Vector2{screen.x, screen.y}, nullptr, world)) {
        return engine::Vector3{0.0f, 0.0f, 0.0f};
    }
    return world;
}

}  // namespace Corvane::Particles

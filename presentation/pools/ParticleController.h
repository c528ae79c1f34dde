#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Template.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/RectTransform.h"
#include "presentation/pools/CurvedAnimation.h"

// Flies currency images to a target along curved paths: single images or bunches spaced in
// game time, from a queue of reusable images kept on one canvas. The hub hands it out as its
// particle controller. Targets come as an index into ParticleTargets or as a transform.
namespace Corvane::Particles {

class ParticleController : public engine::MonoBehaviour {
public:
    enum class eParticleTarget { coins = 0, gems = 1, storeCoins = 2, iapStoreCoins = 3 };
    using Action = engine::Delegate<void()>;

    // The sorting layer of images when no custom layer is asked for.
    static constexpr std::string_view DefaultLayerName = "Default";

    // Idle images, inactive, oldest first.
    std::deque<engine::Ref<CurvedAnimation>> currencyPool;
    // The image template; its root carries the CurvedAnimation.
    engine::Template template_;
    // The canvas rectangle the images live on.
    engine::Ref<engine::ui::RectTransform> CanvasRect;
    // Indexed by eParticleTarget.
    std::vector<engine::Ref<engine::Transform>> ParticleTargets;

    // Spawns `steps` images `delay` seconds of game time apart (a wait follows the last one
    // too). The last image runs endCallback when it arrives, the others intervalCallback;
    // spawnCallback runs after each spawn.
    void SpawnBunch(int steps, engine::Vector3 ImagePosition, std::shared_ptr<engine::Sprite> iSprite,
                    eParticleTarget target, float delay, Action endCallback = {},
                    Action intervalCallback = {}, Action spawnCallback = {});
    void SpawnBunch(int steps, engine::Vector3 ImagePosition, std::shared_ptr<engine::Sprite> iSprite,
                    engine::Transform* target, float delay, Action endCallback = {},
                    Action intervalCallback = {}, Action spawnCallback = {});
    // The same, drawing the images on a sorting layer of their own when customLayer is set.
    void TrySpawnBunchOnLayer(int steps, engine::Vector3 ImagePosition,
                              std::shared_ptr<engine::Sprite> iSprite, eParticleTarget target, float delay,
                              Action endCallback, Action intervalCallback, Action spawnCallback,
                              bool customLayer, std::string customLayerName);
    void TrySpawnBunchOnLayer(int steps, engine::Vector3 ImagePosition,
                              std::shared_ptr<engine::Sprite> iSprite, engine::Transform* target, float delay,
                              Action endCallback, Action intervalCallback, Action spawnCallback,
                              bool customLayer, std::string customLayerName);

    // One image from `origin` to the target's position of this moment. The index forms spawn
    // nothing while the canvas's parent object is hidden; an index outside ParticleTargets
    // throws engine::IndexOutOfRangeException.
    void SpawnParticle(engine::Vector3 origin, std::shared_ptr<engine::Sprite> iSprite,
                       eParticleTarget target, Action endCallBack = {});
    void SpawnParticle(engine::Vector3 origin, std::shared_ptr<engine::Sprite> iSprite,
                       engine::Transform* target, Action endCallBack = {});
    void SpawnParticleOnLayer(engine::Vector3 origin, std::shared_ptr<engine::Sprite> iSprite,
                              eParticleTarget target, Action endCallBack, bool customLayer,
                              const std::string& customLayerName);
    void SpawnParticleOnLayer(engine::Vector3 origin, std::shared_ptr<engine::Sprite> iSprite,
                              engine::Transform* target, Action endCallBack, bool customLayer,
                              const std::string& customLayerName);

    // A fresh image from the template at the tail of the queue; engine::InvalidOperationException
    // when the template's copy has no CurvedAnimation.
    void CreateNewObject();
    // Hides a landed image and puts it at the tail of the queue.
    void EnqueueParticle(CurvedAnimation* lAnimation);

    // The point of the canvas rectangle under a world object, seen through the main camera;
    // (0, 0, 0) when it cannot be worked out.
    engine::Vector3 transformWorldToCanvas(engine::Transform* WorldObject) const;

private:
    struct Layer {
        bool used = false;  // false: the plain spawn, without a layer
        bool custom = false;
        std::string name;
    };

    engine::Routine Bunch(int steps, engine::Vector3 imagePosition, std::shared_ptr<engine::Sprite> sprite,
                          eParticleTarget targetIndex, engine::Ref<engine::Transform> targetTransform,
                          bool byIndex, float delay, Action endCallback, Action intervalCallback,
                          Action spawnCallback, Layer layer);
    engine::Transform* TargetAt(eParticleTarget target) const;
    bool CanvasHidden() const;
    void Spawn(engine::Vector3 origin, std::shared_ptr<engine::Sprite> sprite, engine::Transform* target,
               Action endCallBack, const Layer& layer);
};

}  // namespace Corvane::Particles

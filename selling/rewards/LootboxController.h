#pragma once

#include <memory>
#include <vector>

#include "core/records/FarmObjectData.h"
#include "engine/runtime/MonoBehaviour.h"

// Draws one decoration among those the farm level has unlocked, weighted by each one's drop
// weight, and puts it into the inventory. Nothing in play calls it yet.
class LootboxController : public engine::MonoBehaviour {
public:
    // The scene's controller; null while there is none.
    static LootboxController* instance();

    std::vector<std::shared_ptr<DecorationData>> allDecorations;
    std::vector<std::shared_ptr<DecorationData>> unlockedDecorations;

    // The decoration drawn and added; none (and nothing changes) when nothing can be drawn.
    std::shared_ptr<DecorationData> GetRandomFurni();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

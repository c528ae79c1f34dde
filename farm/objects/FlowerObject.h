#pragma once

#include <memory>

#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/Addressables.h"
#include "farm/objects/HarvestableObject.h"

// What is actually planted for a crop or a flower: the stage sprite standing on a base sprite
// (a flowerpot), its own window anchors, and a removal that gives the seed back.
class FlowerObject : public HarvestableObject {
public:
    // How far above its sprite a flower's windows float, whatever its definition says.
    static constexpr float kWindowHeight = 0.5f;

    engine::Ref<engine::SpriteRenderer> _flowerpotSpriteRenderer;
    engine::Vector3 posStatUI{};
    engine::Vector3 posRearrangeUI{};

    engine::SpriteRenderer* FlowerpotRenderer() const { return _flowerpotSpriteRenderer.get(); }
    engine::Vector3 PosStatUI() const { return posStatUI; }
    engine::Vector3 PosRearrangeUI() const { return posRearrangeUI; }

    void Initialize(std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData> saveData,
                    State initialState) override;
    void Remove() override;
    void UpdateGameobjectSprite() override;
    void UpdateInventoryItem() override;
    void HandleStateChange(State newState) override;
    void CalculateMySpriteOffset() override;
    void CleanLoadOperation() override;
    void OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite> sprite) override;

    void RemoveFlowerFromGrass();

private:
    void LoadFlowerpot(const engine::AssetReferenceSprite& reference);

    engine::AsyncOperationHandle<engine::Sprite> loadingFlowerpotOperation;
};

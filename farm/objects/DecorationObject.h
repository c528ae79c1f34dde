#pragma once

#include <memory>

#include "core/records/FarmObjectData.h"
#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/Ref.h"
#include "farm/tilemap/FarmObject.h"

// Furniture, decorations, fences and floor tiles on the farm. A fence lies along one side of a
// cell and writes a horizontal or vertical fence flag by its direction; a floor lies under
// everything and lets furniture standing on it take the taps. The first three tutorial pieces
// answer taps only once their tutorial step allows it.
class DecorationObject : public FarmObject {
public:
    using DropObjectState = TesseraFramework::Tilemap2D::Tilemap2D_Gameobject::DropObjectState;
    using State = TesseraFramework::Tilemap2D::Tilemap2D_GO_State;

    static constexpr const char* FURNITURE_1_TUTORIAL_TAG = "Furniture_1";
    static constexpr const char* FURNITURE_2_TUTORIAL_TAG = "Furniture_2";
    static constexpr const char* FURNITURE_3_TUTORIAL_TAG = "Furniture_3";
    static constexpr int32_t kDraggingSortingOrder = 100;

    // Scene-set, optional.
    engine::Ref<engine::anim::FeedbackPlayer> rotateFurniFeedback;
    engine::Ref<engine::anim::FeedbackPlayer> placeFurniFeedback;

    engine::Vector3 posStatUI{};
    engine::Vector3 posRearrangeUI{};
    engine::Vector3 PosStatUI() const { return posStatUI; }
    engine::Vector3 PosRearrangeUI() const { return posRearrangeUI; }
    engine::Vector3 CoordOffset() const { return _coordOffset; }

    std::shared_ptr<DecorationData> Data() const;
    bool IsFence() const;
    bool IsFloor() const;
    bool IsListeningToTilemap() const { return listeningTilemap_ != nullptr; }

    void Initialize(std::shared_ptr<TesseraFramework::Tilemap2D::Tilemap2D_GO_SaveData> saveData,
                    State initialState) override;
    void Place(engine::Vector3Int coord, TesseraFramework::Tilemap2D::Tilemap2D* tilemap,
               DropObjectState state) override;
    void Remove() override;
    void TurnRight() override;
    void UpdateGameobjectSprite() override;
    void SelectByFinger(engine::input::Finger* finger) override;
    Tile2DContent TileContent() const override;
    void OnCompleteLoadingSpriteOperation(std::shared_ptr<engine::Sprite> sprite) override;
    void HandleFingerSelect(engine::input::Finger* finger) override;
    void CalculateMySpriteOffset() override;
    void CalculateFenceSpriteOffset() override;
    void ApplyStateEffect() override;
    bool IsFurniInTheCorrectPlaceForTutorial() const override;
    engine::Vector3 SpriteOffsetPoint() const override { return _coordOffset; }

    void OpenRearrangeUI();
    void StartDragging(engine::input::Finger* finger);
    void EnableDecorationObject(bool on);
    void RemoveColliders();
    void CheckDecorationCollider(const DecorationData& data);
    void OnTilemapContentUpdate();

protected:
    void OnDisable() override;

private:
    void StopListeningToTilemap();

    engine::Vector3 _coordOffset{};
    engine::Ref<TesseraFramework::Tilemap2D::Tilemap2D> listeningTilemap_;
    // The missing back picture is warned about once per object, not at every redraw.
    bool warnedNoBackPicture_ = false;
};

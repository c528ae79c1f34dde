#pragma once

#include <memory>
#include <string>

#include "core/records/Tilemap2D_GO_Data.h"
#include "core/util/IFirestoreSerializable.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Vector2Int.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector3Int.h"

namespace TesseraFramework::Tilemap2D {

// The saved record of one placed object. The farm record's lists hold these by shared pointer:
// the placed object and the list share one instance, so a change of the object is saved with
// the next farm save. The definition is kept as its catalogue id and resolved when first asked.
class Tilemap2D_GO_SaveData : public Firestore::IFirestoreSerializable {
public:
    static constexpr float NEUTRAL_ISOMETRIC_ROTATION = -45.0f;
    static constexpr float HORIZONTAL_ISOMETRIC_ROTATION = -45.01f;
    static constexpr float VERTICAL_ISOMETRIC_ROTATION = -44.99f;
    // Reserved names of the dictionary form; never written.
    static constexpr const char* DATA_ID_KEY = "dataId";
    static constexpr const char* SCENE_ID_KEY = "sceneId";

    std::string _objectTag;
    bool _boolState = false;
    engine::Vector3Int _originCoord{};
    Tilemap2D_GO_Direction _direction = Tilemap2D_GO_Direction::FrontRight;
    std::string _dataId;
    std::string _sceneId;
    bool hasFinishedTimer = false;

    Tilemap2D_GO_SaveData() = default;
    explicit Tilemap2D_GO_SaveData(std::shared_ptr<Tilemap2D_GO_Data> data);

    // The definition; looked up in the catalogue by the data id until found.
    std::shared_ptr<Tilemap2D_GO_Data> GameobjectData() const;
    void GameobjectData(std::shared_ptr<Tilemap2D_GO_Data> data);

    const std::string& DataId() const { return _dataId; }
    void DataId(std::string value) { _dataId = std::move(value); }
    const std::string& SceneId() const { return _sceneId; }
    void SceneId(std::string value) { _sceneId = std::move(value); }
    const std::string& ObjectTag() const { return _objectTag; }
    void ObjectTag(std::string value) { _objectTag = std::move(value); }
    bool BoolState() const { return _boolState; }
    void BoolState(bool value) { _boolState = value; }
    bool HasFinishedTimer() const { return hasFinishedTimer; }
    void HasFinishedTimer(bool value) { hasFinishedTimer = value; }
    engine::Vector3Int OriginCoord() const { return _originCoord; }
    void OriginCoord(engine::Vector3Int value) { _originCoord = value; }
    int32_t xOrigin() const { return _originCoord.x; }
    void xOrigin(int32_t value) { _originCoord.x = value; }
    int32_t yOrigin() const { return _originCoord.y; }
    void yOrigin(int32_t value) { _originCoord.y = value; }
    Tilemap2D_GO_Direction Direction() const { return _direction; }
    void Direction(Tilemap2D_GO_Direction value) { _direction = value; }

    // The footprint in the current direction: the definition's size facing left, swapped facing
    // right; (1, 1) while the definition is unknown.
    engine::Vector2Int DynamicSize() const;
    // One step of turning right, within the directions the definition allows.
    void TurnRigh();
    // A new record with the same origin and direction.
    std::shared_ptr<Tilemap2D_GO_SaveData> Clone() const;

    Firestore::FirestoreDictionary ToDictionary() const override;
    void SetData(const Firestore::FirestoreDictionary& data) override;

    float CalculateIsometricRotation(Tile2DContent content) const;
    engine::Vector3 GetPivotOffset(Tile2DContent content) const;

private:
    mutable std::shared_ptr<Tilemap2D_GO_Data> _gameobjectData;
};
ENGINE_RECORD(Tilemap2D_GO_SaveData, _objectTag, _boolState, _originCoord, _direction, _dataId, _sceneId,
              hasFinishedTimer)

}  // namespace TesseraFramework::Tilemap2D

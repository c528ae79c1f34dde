/*
 * Implements the saved record of a placed object: resolving its definition, turning it, measuring
 * its footprint and converting it to and from the dictionary form. The footprint, the turning
 * rules and the sorting pivot come from the definition, which is looked up by id and then cached.
 * Each of them has a fallback, so a record whose definition cannot be found still answers.
 */
#include "farm/tilemap/Tilemap2D_GO_SaveData.h"

#include "core/catalogue/AssetReferencesManager.h"
#include "core/records/FarmObjectData.h"
#include "core/records/SaleStandData.h"

namespace TesseraFramework::Tilemap2D {

Tilemap2D_GO_SaveData::Tilemap2D_GO_SaveData(std::shared_ptr<Tilemap2D_GO_Data> data) {
    GameobjectData(std::move(data));
}

std::shared_ptr<Tilemap2D_GO_Data> Tilemap2D_GO_SaveData::GameobjectData() const {
    if (!_gameobjectData) {
        // Not kept when it is no tile-map definition, so the next read asks again.
        if (AssetReferencesManager* catalogue = AssetReferencesManager::Instance())
            _gameobjectData =
                std::dynamic_pointer_cast<Tilemap2D_GO_Data>(catalogue->GetAssetReference(_dataId));
    }
    return _gameobjectData;
}

void Tilemap2D_GO_SaveData::GameobjectData(std::shared_ptr<Tilemap2D_GO_Data> data) {
    _gameobjectData = std::move(data);
    // The id always follows the definition, and a null definition empties it, because the id is
    // the part that is saved.
    _dataId = _gameobjectData ? _gameobjectData->ID() : std::string();
}

engine::Vector2Int Tilemap2D_GO_SaveData::DynamicSize() const {
    auto data = GameobjectData();
    if (!data) return {1, 1};
    const engine::Vector2Int size = data->GridSize;
    // A definition of 2 by 1 covers (2, 1) facing FrontLeft or BackLeft and (1, 2) in the other
    // directions.
    switch (_direction) {
        case Tilemap2D_GO_Direction::FrontLeft:
        case Tilemap2D_GO_Direction::BackLeft:
            return size;
        default:
            return {size.y, size.x};
    }
}

void Tilemap2D_GO_SaveData::TurnRigh() {
    auto data = GameobjectData();
    const std::vector<Tilemap2D_GO_Direction>* directions = &Tilemap2D_GO_Data::FrontAndBackDirections;
    if (auto decoration = std::dynamic_pointer_cast<DecorationData>(data)) {
        // A decoration without a back picture may turn only through the front directions.
        directions = decoration->gameBackSprite.RuntimeKeyIsValid() ? &decoration->AllPossibleDirections()
                                                                    : &Tilemap2D_GO_Data::FrontDirections;
    } else if (data) {
        directions = &data->AllPossibleDirections();
    }
    // Only the length of the chosen list matters, not its entries: the direction's number goes up
    // by one and wraps. With two directions, 1 becomes 2 % 2 = 0. An empty list would make the
    // modulo divide by zero, hence the test.
    int32_t next = static_cast<int32_t>(_direction) + 1;
    if (!directions->empty()) next %= static_cast<int32_t>(directions->size());
    // A stand with a front picture is held to numbers 0 and 1, even if its list is longer: from 1
    // with four directions, 2 % 4 = 2, then 2 % 2 = 0.
    if (auto stand = std::dynamic_pointer_cast<SaleStandData>(data);
        stand && stand->gameFrontSprite.RuntimeKeyIsValid())
        next %= 2;
    _direction = static_cast<Tilemap2D_GO_Direction>(next);
}

std::shared_ptr<Tilemap2D_GO_SaveData> Tilemap2D_GO_SaveData::Clone() const {
    // Every saved field: a clone of a default farm entry that lost its definition id would drop
    // the object from the farm.
    auto copy = std::make_shared<Tilemap2D_GO_SaveData>(*this);
    // The copy shares the cached definition with the original; the other fields are its own.
    return copy;
}

Firestore::FirestoreDictionary Tilemap2D_GO_SaveData::ToDictionary() const {
    // The definition id, tag, flags and z are left out, so SetData leaves those fields of the
    // record as they were.
    return {{"dir", int64_t{static_cast<int32_t>(_direction)}},
            {"x", int64_t{_originCoord.x}},
            {"y", int64_t{_originCoord.y}}};
}

void Tilemap2D_GO_SaveData::SetData(const Firestore::FirestoreDictionary& data) {
    _direction = static_cast<Tilemap2D_GO_Direction>(Firestore::ReadInteger(data, "dir"));
    _originCoord.x = static_cast<int32_t>(Firestore::ReadInteger(data, "x"));
    _originCoord.y = static_cast<int32_t>(Firestore::ReadInteger(data, "y"));
}

float Tilemap2D_GO_SaveData::CalculateIsometricRotation(Tile2DContent content) const {
    // Fence content is tested before size, so a 1 by 1 fence still gets a directional angle. The
    // three angles differ by only 0.01 degrees; sizes not named below get the neutral one.
    if (SharesAny(content, Tile2DContent::FenceHor)) return HORIZONTAL_ISOMETRIC_ROTATION;
    if (SharesAny(content, Tile2DContent::FenceVert)) return VERTICAL_ISOMETRIC_ROTATION;
    const engine::Vector2Int s = DynamicSize();
    if (s == engine::Vector2Int(1, 1) || s == engine::Vector2Int(2, 2)) return NEUTRAL_ISOMETRIC_ROTATION;
    if (s == engine::Vector2Int(2, 1) || s == engine::Vector2Int(3, 1)) return HORIZONTAL_ISOMETRIC_ROTATION;
    if (s == engine::Vector2Int(1, 2) || s == engine::Vector2Int(1, 3)) return VERTICAL_ISOMETRIC_ROTATION;
    return NEUTRAL_ISOMETRIC_ROTATION;
}

engine::Vector3 Tilemap2D_GO_SaveData::GetPivotOffset(Tile2DContent content) const {
    auto data = GameobjectData();
    return data ? data->GetSortingPivotOffset(content) : Tilemap2D_GO_Data::SORTING_PIVOT_OFFSET_SIZE_1X1;
}

}  // namespace TesseraFramework::Tilemap2D

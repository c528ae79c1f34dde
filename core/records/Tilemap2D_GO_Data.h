#pragma once

#include <string>
#include <vector>

#include "core/catalogue/AssetReference_SO.h"
#include "core/records/Tile2DContent.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Vector2Int.h"
#include "engine/base/Vector3.h"

namespace TesseraFramework::Tilemap2D {

// The way a placed object faces; turning right steps through them in this order.
enum class Tilemap2D_GO_Direction : int32_t { FrontRight = 0, FrontLeft = 1, BackLeft = 2, BackRight = 3 };

// Base of every placeable definition: its catalogue id, the content it writes into its cells and
// its footprint as it lies facing left.
class Tilemap2D_GO_Data : public AssetReference_SO {
public:
    std::string _myId;
    Tile2DContent tileContent = Tile2DContent::Empty;
    engine::Vector2Int GridSize{1, 1};

    static inline const std::vector<Tilemap2D_GO_Direction> FrontDirections{
        Tilemap2D_GO_Direction::FrontRight, Tilemap2D_GO_Direction::FrontLeft};
    static inline const std::vector<Tilemap2D_GO_Direction> FrontAndBackDirections{
        Tilemap2D_GO_Direction::FrontRight, Tilemap2D_GO_Direction::FrontLeft,
        Tilemap2D_GO_Direction::BackLeft, Tilemap2D_GO_Direction::BackRight};

    static constexpr engine::Vector3 SORTING_PIVOT_OFFSET_SIZE_1X1{0.0f, 0.0f, 0.0f};
    static constexpr engine::Vector3 SORTING_PIVOT_OFFSET_SIZE_2X1{0.255f, 0.15f, 0.0f};
    static constexpr engine::Vector3 SORTING_PIVOT_OFFSET_SIZE_1X2{-0.255f, 0.15f, 0.0f};
    static constexpr engine::Vector3 SORTING_PIVOT_OFFSET_SIZE_2X2{0.0f, 0.3f, 0.0f};
    static constexpr engine::Vector3 SORTING_PIVOT_OFFSET_BACKGROUND{0.0f, 10.0f, 0.0f};

    const std::string& ID() const override { return _myId; }
    void ID(std::string value) override { _myId = std::move(value); }

    // Where the depth of the object is taken from, by footprint.
    virtual engine::Vector3 GetSortingPivotOffset(Tile2DContent content) const;
    virtual const std::vector<Tilemap2D_GO_Direction>& AllPossibleDirections() const {
        return FrontAndBackDirections;
    }
    virtual std::string MyPoolKey() const { return {}; }
    const std::vector<Tilemap2D_GO_Direction>& OnlyFrontDirections() const { return FrontDirections; }
};
ENGINE_RECORD_DERIVED(Tilemap2D_GO_Data, AssetReference_SO, _myId, tileContent, GridSize)

}  // namespace TesseraFramework::Tilemap2D

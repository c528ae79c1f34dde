#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Transform.h"

namespace TesseraFramework::Utility {

enum class SortingType : int32_t { ConvertYtoZ = 0, ConvertYtoZusingXoffset = 1, ConvertAddingRotation = 2 };

// Isometric depth of one object from a pivot near its foot: what stands further up the screen
// gets a larger z and draws behind. Nested pictures stack just in front of their parent.
class SortingController : public engine::MonoBehaviour {
public:
    static constexpr float X_OFFSET_MULTIPLIER = 0.0001f;

    engine::Ref<engine::Transform> rootTransform;
    engine::Vector3 pivotOffset{};
    bool initializeOnStart = false;
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
    SortingType sortingType = SortingType::ConvertYtoZ;

    engine::Vector3 PivotOffset() const { return pivotOffset; }
    void PivotOffset(engine::Vector3 value) { pivotOffset = value; }
    int32_t SortingLayer() const { return sortingLayer; }
    void SortingLayer(int32_t value) { sortingLayer = value; }
    int32_t SortingOrder() const { return sortingOrder; }
    void SortingOrder(int32_t value) { sortingOrder = value; }
    float IsometricRotation() const { return _isometricRotation; }
    void IsometricRotation(float degrees) { _isometricRotation = degrees; }

    void UpdateSorting();

protected:
    void Start() override {
        if (initializeOnStart) UpdateSorting();
    }

private:
    void SortChildren(engine::Transform* parent, float& depth);

    float _isometricRotation = 45.0f;
};

}  // namespace TesseraFramework::Utility

#pragma once

#include <memory>

#include "core/util/IFirestoreSerializable.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Vector3Int.h"

// One plowed plot: its cell (z is 0 for plots made by plowing).
class PlotSaveData : public TesseraFramework::Firestore::IFirestoreSerializable {
public:
    engine::Vector3Int _originCoord{};

    PlotSaveData() = default;
    explicit PlotSaveData(engine::Vector3Int coord) : _originCoord(coord) {}

    engine::Vector3Int OriginCoord() const { return _originCoord; }
    void OriginCoord(engine::Vector3Int value) { _originCoord = value; }
    int32_t xOrigin() const { return _originCoord.x; }
    void xOrigin(int32_t value) { _originCoord.x = value; }
    int32_t yOrigin() const { return _originCoord.y; }
    void yOrigin(int32_t value) { _originCoord.y = value; }

    std::shared_ptr<PlotSaveData> Clone() const { return std::make_shared<PlotSaveData>(_originCoord); }
    // The same plot: all three coordinates equal.
    friend bool operator==(const PlotSaveData& a, const PlotSaveData& b) {
        return a._originCoord == b._originCoord;
    }

    // "x" and "y" (z is not written); SetData leaves z as it was.
    TesseraFramework::Firestore::FirestoreDictionary ToDictionary() const override {
        return {{"x", int64_t{_originCoord.x}}, {"y", int64_t{_originCoord.y}}};
    }
    void SetData(const TesseraFramework::Firestore::FirestoreDictionary& data) override {
        _originCoord.x = static_cast<int32_t>(TesseraFramework::Firestore::ReadInteger(data, "x"));
        _originCoord.y = static_cast<int32_t>(TesseraFramework::Firestore::ReadInteger(data, "y"));
    }
};
ENGINE_RECORD(PlotSaveData, _originCoord)

/*
 * Keeps one farm area's progress and moves it in and out of a Firestore dictionary. ToDictionary
 * and SetData have to agree on the key names and value types, and the record list at the end names
 * the same fields for the JSON side, so a new field belongs in all three.
 */
#pragma once

#include <memory>
#include <string>

#include "core/util/IFirestoreSerializable.h"
#include "engine/base/JsonUtility.h"

// The saved state of one farm area.
class TilemapUnlockableBlockSaveData : public TesseraFramework::Firestore::IFirestoreSerializable {
public:
    std::string _blockId;
    std::string _timerId;  // empty while the area has not been bought
    bool _isUnlocked = false;
    bool _isClaimed = false;

    TilemapUnlockableBlockSaveData() = default;
    TilemapUnlockableBlockSaveData(std::string blockId, std::string timerId, bool unlocked, bool claimed)
        : _blockId(std::move(blockId)),
          _timerId(std::move(timerId)),
          _isUnlocked(unlocked),
          _isClaimed(claimed) {}

    const std::string& BlockId() const { return _blockId; }
    void BlockId(std::string value) { _blockId = std::move(value); }
    const std::string& TimerID() const { return _timerId; }
    void TimerID(std::string value) { _timerId = std::move(value); }
    bool IsUnlocked() const { return _isUnlocked; }
    void IsUnlocked(bool value) { _isUnlocked = value; }
    bool IsClaimed() const { return _isClaimed; }
    void IsClaimed(bool value) { _isClaimed = value; }

    // The members are plain values, so the copy shares nothing with the original and either can
    // change alone.
    std::shared_ptr<TilemapUnlockableBlockSaveData> Clone() const {
        return std::make_shared<TilemapUnlockableBlockSaveData>(*this);
    }

    TesseraFramework::Firestore::FirestoreDictionary ToDictionary() const override {
        return {
            {"blockId", _blockId}, {"timerId", _timerId}, {"unlocked", _isUnlocked}, {"claimed", _isClaimed}};
    }
    // Replaces all four fields: a missing key resets its field instead of keeping the old value. A
    // dictionary with only blockId "a" gives "a", an empty timer id, false and false.
    void SetData(const TesseraFramework::Firestore::FirestoreDictionary& data) override {
        auto text = [&](const char* key) {
            auto it = data.find(key);
            const auto* s = it == data.end() ? nullptr : std::get_if<std::string>(&it->second);
            return s ? *s : std::string();
        };
        // get_if answers null for another type, so a number 1 stored under "unlocked" reads as
        // false and does not throw.
        auto flag = [&](const char* key) {
            auto it = data.find(key);
            const auto* b = it == data.end() ? nullptr : std::get_if<bool>(&it->second);
            return b ? *b : false;
        };
        _blockId = text("blockId");
        _timerId = text("timerId");
        _isUnlocked = flag("unlocked");
        _isClaimed = flag("claimed");
    }
};
ENGINE_RECORD(TilemapUnlockableBlockSaveData, _blockId, _timerId, _isUnlocked, _isClaimed)

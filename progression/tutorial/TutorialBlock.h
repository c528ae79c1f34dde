#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/save/VariableRev.h"
#include "engine/base/Event.h"
#include "engine/base/Guid.h"
#include "engine/base/JsonUtility.h"

// Keys of the key-based tutorial blocks: a block's key is its id, so only None is named.
enum class TutorialKeys : int32_t { None = 0 };

enum class TutorialBlockStateType : int32_t { Triggered = 0, Finished = 1 };

// One block of the key-based tutorial: triggered by code or when its prerequisite finishes,
// finished by the player or by code. Both states live in saved bools, addressed by GUID.
class TutorialBlock {
public:
    // One saved state of a block; every read and write goes to the save store.
    struct State {
        TutorialBlockStateType type = TutorialBlockStateType::Triggered;
        int32_t id = 0;
        std::string guid;

        std::string SaveKey() const;
        engine::Guid Guid() const;
        void SetGuid(const engine::Guid& value);
        void Initialize(TutorialBlockStateType stateType, int32_t blockId);
        void Set(bool value) const;
        explicit operator bool() const;
    };

    int32_t id = 0;
    int32_t order = 0;
    std::string name;
    TutorialKeys key = TutorialKeys::None;
    TutorialKeys blockFinishedForTrigger = TutorialKeys::None;
    engine::Event<void()> onTrigger;
    engine::Event<void()> onFinish;
    State triggeredState;
    State finishedState;

    TutorialBlock() = default;
    explicit TutorialBlock(int32_t blockId) : id(blockId) {}

    int32_t Id() const { return id; }
    int32_t Order() const { return order; }
    TutorialKeys Key() const { return key; }
    TutorialKeys BlockFinishedForTrigger() const { return blockFinishedForTrigger; }
    bool Triggered() const { return static_cast<bool>(triggeredState); }
    void SetTriggered(bool value) const { triggeredState.Set(value); }
    bool Finished() const { return static_cast<bool>(finishedState); }
    void SetFinished(bool value) const { finishedState.Set(value); }
    bool CanTrigger() const;
    bool CanFinish() const;

    bool Trigger(const engine::Delegate<void()>& onTriggerCallback,
                 const engine::Delegate<void()>& onFinishCallback);
    bool Finish(bool force);
    // Authoring: states and key follow the id.
    void ValidateKey();
    // Authoring: the order from the list position, and the two save definitions the block needs.
    void Initialize(int blockIndex, std::vector<VariableRev>& saveManagerVariables);
};
ENGINE_RECORD(TutorialBlock::State, type, id, guid)
ENGINE_RECORD(TutorialBlock, id, order, name, key, blockFinishedForTrigger, triggeredState, finishedState)

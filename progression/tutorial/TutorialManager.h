#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/runtime/MonoBehaviour.h"
#include "progression/tutorial/TutorialBlock.h"

// The list of key-based tutorial blocks (the data asset "Others/TutorialManager"). Only one
// block is in progress at a time: triggering another while one is, defers it until that one
// finishes. A block still in progress when the game ended starts idle again. Main thread only.
class TutorialManager {
public:
    static constexpr const char* PathInResources = "Others/TutorialManager";

    std::vector<std::string> keys;
    std::vector<TutorialBlock> blocks;

    static TutorialManager* Instance();
    static TutorialManager* GetInstance() { return Instance(); }
    // A new table at every read, in list order.
    static std::map<TutorialKeys, TutorialBlock*> Blocks();
    // The block that finished last in this run; null until one does.
    static const TutorialBlock* LastFinishedBlock();
    static void UpdateLastFinishedBlock(const TutorialBlock* block);

    static void Reset(TutorialKeys key);
    static bool GetState(TutorialKeys key, TutorialBlockStateType type);
    static void SetState(TutorialKeys key, TutorialBlockStateType type, bool value);
    static bool CanTrigger(TutorialKeys key);
    static bool Triggered(TutorialKeys key);
    static bool CanFinish(TutorialKeys key);
    static bool Finished(TutorialKeys key);
    static bool Trigger(TutorialKeys key, engine::Delegate<void()> onTrigger = {},
                        engine::Delegate<void()> onFinish = {});
    static bool Finish(TutorialKeys key);
    static bool ForceFinish(TutorialKeys key);
    static bool AnyTriggered();
    static bool AnyFinished();
    void CleanAllNotTriggered();

private:
    // A key with no block is a fault of the block list: KeyNotFoundException.
    static TutorialBlock& BlockOf(TutorialKeys key);
};
ENGINE_RECORD(TutorialManager, keys, blocks)

// Follows the blocks' finishes for LastFinishedBlock; made with the manager's first use.
class TutorialManagerController : public engine::MonoBehaviour {
public:
    static TutorialManagerController* Instance();
    static void CreateInstance();

private:
    void FollowBlocks();
    bool following_ = false;
};

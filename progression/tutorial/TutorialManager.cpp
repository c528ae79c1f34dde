/*
 * Loads the block list on first use and passes each call made with a key to the block that has it.
 * Instance loads the asset and, while the game plays, makes sure the controller exists; Blocks
 * then builds a table of pointers into the loaded list, and BlockOf picks from it. The controller
 * subscribes to the blocks' onFinish, which is how the last finished block gets recorded. List,
 * last finished block and controller share one state object, which a reset replaces whole.
 */
#include "progression/tutorial/TutorialManager.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/Resources.h"

namespace {

// The controller sets lastFinished to a block inside instance's list, so that pointer holds only
// while the list stays loaded and is not resized.
struct State {
    std::shared_ptr<TutorialManager> instance;
    const TutorialBlock* lastFinished = nullptr;
    engine::Ref<TutorialManagerController> controller;
};

// Built at the first call, so it can be used during static initialisation whatever the order of
// the source files.
State& S() {
    static State state;
    return state;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<TutorialManager>(), [] { S() = State{}; }};

}  // namespace

TutorialManager* TutorialManager::Instance() {
    if (!S().instance) {
        S().instance = engine::Resources::Load<TutorialManager>(PathInResources);
        if (!S().instance) {
            engine::Debug::LogError(std::string("Tutorial Manager didn't found in ") + PathInResources);
            return nullptr;
        }
    }
    // Outside play the list is loaded but nothing is cleaned or created. In play, the missing
    // controller marks the first use, so flags left from an earlier game are cleared once, before
    // anything follows the blocks.
    if (engine::Application::isPlaying() && TutorialManagerController::Instance() == nullptr) {
        S().instance->CleanAllNotTriggered();
        TutorialManagerController::CreateInstance();
    }
    return S().instance.get();
}

// Without a manager the table is empty. emplace keeps the first entry, so if two blocks share a
// key, the later one in the list cannot be reached by key. Walking the table goes by key value.
std::map<TutorialKeys, TutorialBlock*> TutorialManager::Blocks() {
    std::map<TutorialKeys, TutorialBlock*> table;
    if (TutorialManager* manager = Instance())
        for (auto& block : manager->blocks) table.emplace(block.key, &block);
    return table;
}

const TutorialBlock* TutorialManager::LastFinishedBlock() { return S().lastFinished; }
void TutorialManager::UpdateLastFinishedBlock(const TutorialBlock* block) { S().lastFinished = block; }

// Also throws when the list could not be loaded, since the table is then empty. The reference
// outlives the local table because the table holds only pointers into the manager's list.
TutorialBlock& TutorialManager::BlockOf(TutorialKeys key) {
    auto table = Blocks();
    auto it = table.find(key);
    if (it == table.end())
        throw engine::KeyNotFoundException("No tutorial block has the key " +
                                           std::to_string(static_cast<int>(key)));
    return *it->second;
}

void TutorialManager::Reset(TutorialKeys key) {
    const TutorialBlock& block = BlockOf(key);
    block.SetTriggered(false);
    block.SetFinished(false);
}

// A type outside the two cases reads false without looking the key up, so it does not throw even
// for an unknown key.
bool TutorialManager::GetState(TutorialKeys key, TutorialBlockStateType type) {
    switch (type) {
        case TutorialBlockStateType::Triggered:
            return BlockOf(key).Triggered();
        case TutorialBlockStateType::Finished:
            return BlockOf(key).Finished();
    }
    return false;
}

void TutorialManager::SetState(TutorialKeys key, TutorialBlockStateType type, bool value) {
    switch (type) {
        case TutorialBlockStateType::Triggered:
            BlockOf(key).SetTriggered(value);
            break;
        case TutorialBlockStateType::Finished:
            BlockOf(key).SetFinished(value);
            break;
    }
}

bool TutorialManager::CanTrigger(TutorialKeys key) { return BlockOf(key).CanTrigger(); }
bool TutorialManager::Triggered(TutorialKeys key) { return BlockOf(key).Triggered(); }
bool TutorialManager::CanFinish(TutorialKeys key) { return BlockOf(key).CanFinish(); }
bool TutorialManager::Finished(TutorialKeys key) { return BlockOf(key).Finished(); }

// The first block found in progress takes the request. With block 3 triggered, Trigger(7) hangs a
// handler on block 3's onFinish and returns false; block 7 is triggered when 3 finishes. False can
// therefore mean deferred, refused by the block, or no manager.
bool TutorialManager::Trigger(TutorialKeys key, engine::Delegate<void()> onTrigger,
                              engine::Delegate<void()> onFinish) {
    TutorialManager* manager = Instance();
    if (manager == nullptr) return false;
    for (auto& block : manager->blocks) {
        if (!block.Triggered()) continue;
        // Deferred until the block in progress finishes; it stays subscribed afterwards.
        block.onFinish += [key, onTrigger, onFinish] { BlockOf(key).Trigger(onTrigger, onFinish); };
        return false;
    }
    return BlockOf(key).Trigger(onTrigger, onFinish);
}

bool TutorialManager::Finish(TutorialKeys key) { return BlockOf(key).Finish(false); }
bool TutorialManager::ForceFinish(TutorialKeys key) { return BlockOf(key).Finish(true); }

// Every block counts, not only those whose key has a name (keys are block ids).
bool TutorialManager::AnyTriggered() {
    // An empty table gives false, so a list that failed to load counts as nothing in progress.
    const auto table = Blocks();
    return std::any_of(table.begin(), table.end(),
                       [](const auto& entry) { return entry.second->Triggered(); });
}

bool TutorialManager::AnyFinished() {
    const auto table = Blocks();
    return std::any_of(table.begin(), table.end(),
                       [](const auto& entry) { return entry.second->Finished(); });
}

// Clears the triggered flag of the blocks that have it set; finished flags are left alone.
void TutorialManager::CleanAllNotTriggered() {
    for (const auto& block : blocks)
        if (block.Triggered()) block.SetTriggered(false);
}

TutorialManagerController* TutorialManagerController::Instance() { return S().controller.get(); }

// A controller already in the scene is used before a new one is made; a new one sits on an object
// that survives scene loads.
void TutorialManagerController::CreateInstance() {
    if (S().controller) return;
    TutorialManagerController* found = engine::FindObjectOfType<TutorialManagerController>();
    if (found == nullptr) {
        auto* holder = engine::GameObject::Create("TutorialManagerController");
        found = holder->AddComponent<TutorialManagerController>();
        engine::Object::DontDestroyOnLoad(holder);
    }
    // Must be stored before FollowBlocks: that call reaches Instance again through Blocks, and
    // with no controller set it would come back here without end.
    S().controller = found;
    found->FollowBlocks();
}

void TutorialManagerController::FollowBlocks() {
    // A second pass would subscribe each block twice.
    if (following_) return;
    following_ = true;
    for (auto& [key, block] : TutorialManager::Blocks()) {
        // Copied to a plain pointer because a lambda cannot capture a structured binding before
        // C++20. The table is gone after the loop, but the block it points to is not.
        const TutorialBlock* target = block;
        block->onFinish += engine::Delegate<void()>::Bind(
            this, [target] { TutorialManager::UpdateLastFinishedBlock(target); });
    }
}

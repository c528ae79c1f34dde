/*
 * Draws one unlocked decoration by weight and books it into the inventory. GetRandomFurni builds a
 * fresh table on each call, takes the first result that is a decoration, adds one of it and then
 * syncs. The scene's object is reached through a shared reference that Awake sets and OnDestroy or
 * the registered reset clears.
 */
#include "selling/rewards/LootboxController.h"

#include "core/util/KXTTable.h"
#include "economy/inventory/InventoryDataController.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Ref.h"
#include "progression/levels/LevelUnlockableManager.h"

namespace {

engine::Ref<LootboxController>& InstanceRef() {
    static engine::Ref<LootboxController> instance;
    return instance;
}

const engine::AutoReset kResetInstance{engine::QualifiedTypeName<LootboxController>(),
                                       [] { InstanceRef().reset(); }};

}  // namespace

LootboxController* LootboxController::instance() { return InstanceRef().get(); }

void LootboxController::Awake() { InstanceRef() = this; }

void LootboxController::Start() {
    unlockedDecorations = LevelUnlockableManager::Instance()->UnlockedDecorations();
}

void LootboxController::OnDestroy() {
    // Cleared only while it still points here, so an old object's destruction does not wipe out
    // one that woke later.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

std::shared_ptr<DecorationData> LootboxController::GetRandomFurni() {
    // Read again at each draw, so decorations unlocked since Start take part.
    unlockedDecorations = LevelUnlockableManager::Instance()->UnlockedDecorations();
    kxt::KXTTable table;
    table.kxtCount(1);
    for (const auto& decoration : unlockedDecorations)
        if (decoration) table.AddEntry(decoration, decoration->kxtProbability(), true, false, true);
    std::shared_ptr<DecorationData> drawn;
    for (const auto& picked : table.kxtResult()) {
        drawn = std::dynamic_pointer_cast<DecorationData>(picked);
        if (drawn) break;
    }
    if (!drawn) {
        // Nothing unlocked, or nothing with a weight: no prize, and the inventory stays as it was.
        engine::Debug::LogWarning("Lootbox: no decoration to draw");
        return nullptr;
    }
    InventoryDataController* inventory = InventoryDataController::Instance();
    inventory->MyInventoryData().AddDecoration(drawn->ID(), 1);
    // Comes after the addition, so the new item is already in the data being synced.
    inventory->Sync();
    return drawn;
}

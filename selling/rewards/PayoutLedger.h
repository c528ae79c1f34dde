#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/JsonUtility.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// What an item owed by a payout is, so it can be credited without its definition.
enum class OwedItemKind : int32_t { Decoration = 0, Crop = 1, Flower = 2, Tree = 3, Product = 4 };

struct OwedItem {
    int32_t kind = 0;  // OwedItemKind
    std::string id;
    int32_t amount = 0;
};
ENGINE_RECORD(OwedItem, kind, id, amount)

// One payout still on its way to the player: whatever the animation has not credited yet.
struct OwedPayout {
    std::string id;
    int32_t coins = 0;
    int32_t gems = 0;
    int32_t tickets = 0;
    int32_t experience = 0;
    std::vector<OwedItem> items;

    bool Empty() const;
};
ENGINE_RECORD(OwedPayout, id, coins, gems, tickets, experience, items)

struct PayoutLedgerSaveData {
    std::vector<OwedPayout> owed;
};
ENGINE_RECORD(PayoutLedgerSaveData, owed)

// Every payout the game animates (harvest coins, sales, the sale box, the daily reward, the
// mailbox, store purchases, the reward window) is first written here as owed, in the same save
// step as the claim, charge or removal that earned it, so the save never holds one without the
// other. The animation credits its shares through the ledger as they land; whatever is still
// owed is credited at once when the game pauses, quits or leaves the scene, and at the next
// start when the process died first. A share is credited at most once, whoever asks for it.
class PayoutLedger : public engine::MonoBehaviour {
public:
    static constexpr const char* kCollection = "User";
    static constexpr const char* kVariable = "OwedPayouts";

    // Records the payout and answers its id (a fresh one when `payout.id` is empty).
    static std::string Owe(OwedPayout payout);

    // Each credits up to `amount` of what the payout still owes and answers what it credited;
    // nothing once the payout is settled.
    static int32_t PayCoins(const std::string& id, int32_t amount);
    static int32_t PayGems(const std::string& id, int32_t amount);
    static int32_t PayTickets(const std::string& id, int32_t amount);
    static int32_t PayExperience(const std::string& id, int32_t amount);
    // Credits item `index` whole, once; answers whether it did.
    static bool PayItem(const std::string& id, size_t index);
    // Credits up to `amount` units of item `index`.
    static int32_t PayItemUnits(const std::string& id, size_t index, int32_t amount);

    // Credits everything the payout still owes.
    static void Settle(const std::string& id);
    static void SettleAll();

    // A copy of what the payout still owes; an empty id when it owes nothing.
    static OwedPayout Owed(const std::string& id);
    static bool Owes(const std::string& id);
    static PayoutLedgerSaveData Saved();

    static PayoutLedger* instance();

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void SettleLeftovers();
    engine::Ref<engine::MonoBehaviour> controller_;
};

#pragma once

#include <cstdint>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// The farm's mailbox. Its claims refill the harvest coin pool, the budget that crop and flower
// harvests pay their coins from; the pool is a saved value of its own, so it is read and written
// whether or not the mailbox object is in the scene.
class MailboxController : public engine::MonoBehaviour {
public:
    static constexpr const char* kUserCollection = "User";
    static constexpr const char* kHarvestCoinsPool = "HarvestCoinsPool";

    // The mailbox object of the scene; null while none has woken.
    static MailboxController* Instance();

    // Coins the harvests may still pay ("User"/"HarvestCoinsPool", 0 by default). A write
    // stores the value as given; the harvest never writes below 0.
    static int32_t HarvestCoinsPool();
    static void HarvestCoinsPool(int32_t value);

protected:
    void Awake() override;
    void OnDestroy() override;
};

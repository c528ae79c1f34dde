#include "selling/rewards/MailboxController.h"

#include "core/save/PersistentVariable.h"
#include "engine/testing/ResetRegistry.h"

namespace {

engine::Ref<MailboxController>& Shared() {
    static engine::Ref<MailboxController> instance;
    static const bool registered = [] {
        engine::testing::ResetRegistry::Register("MailboxController", [] { instance.reset(); });
        return true;
    }();
    (void)registered;
    return instance;
}

PersistentVariable<int32_t>& Pool() {
    static PersistentVariable<int32_t> pool{MailboxController::kUserCollection,
                                            MailboxController::kHarvestCoinsPool};
    return pool;
}

}  // namespace

MailboxController* MailboxController::Instance() { return Shared().get(); }

int32_t MailboxController::HarvestCoinsPool() { return Pool().Value(); }

void MailboxController::HarvestCoinsPool(int32_t value) { Pool().SetValue(value); }

void MailboxController::Awake() { Shared() = this; }

void MailboxController::OnDestroy() {
    if (Shared().get() == this) Shared().reset();
}

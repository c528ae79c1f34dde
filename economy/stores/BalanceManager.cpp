/*
 * Publishes the component from its constructor, so Instance finds it before any scene callback has
 * run; a later component replaces an earlier one, and a registry reset empties the reference.
 */
#include "economy/stores/BalanceManager.h"

#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Ref.h"

namespace {

engine::Ref<BalanceManager>& Published() {
    static engine::Ref<BalanceManager> instance;
    static const engine::AutoReset reset{engine::QualifiedTypeName<BalanceManager>(),
                                         [] { instance.reset(); }};
    return instance;
}

}  // namespace

BalanceManager* BalanceManager::Instance() { return Published().get(); }

BalanceManager::BalanceManager() { Published() = this; }

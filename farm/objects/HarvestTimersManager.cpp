#include "farm/objects/HarvestTimersManager.h"

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"

namespace {

engine::Ref<HarvestTimersManager>& Held() {
    static engine::Ref<HarvestTimersManager> instance;
    static const engine::AutoReset reset{"HarvestTimersManager", [] { instance.reset(); }};
    return instance;
}

}  // namespace

HarvestTimersManager* HarvestTimersManager::Instance() {
    auto& held = Held();
    if (!held) {
        engine::GameObject* holder = engine::GameObject::Create("HarvestTimersManager");
        holder->SetActive(false);
        held = holder->AddComponent<HarvestTimersManager>();
        holder->SetActive(true);
        engine::Object::DontDestroyOnLoad(holder);
    }
    return held.get();
}

PersistentVariable<HarvestTimers>& HarvestTimersManager::Saved() {
    if (!saved_) saved_.emplace(VARIABLE_ID, "Timers", "Harvest_Timers");
    return *saved_;
}

HarvestTimers HarvestTimersManager::savedHarvestTimersData() {
    auto& saved = Saved();
    std::optional<HarvestTimers> value = saved.Value();
    if (!value) {
        saved.SetValue(HarvestTimers{});
        value = saved.Value();
    }
    // Still none when the definitions lack the variable: work from an empty table.
    return value ? *value : HarvestTimers{};
}

HarvestTimers& HarvestTimersManager::tempHarvestTimersData() {
    if (!temp_) temp_ = savedHarvestTimersData();
    return *temp_;
}

bool HarvestTimersManager::ExistNextHarvestTime(const std::string& key) {
    return tempHarvestTimersData().Find(key) != nullptr;
}

engine::DateTime HarvestTimersManager::GetNextHarvestTime(const std::string& key) {
    if (const engine::DateTime* date = tempHarvestTimersData().Find(key)) return *date;
    throw engine::KeyNotFoundException("The given key '" + key + "' was not present in the dictionary.");
}

void HarvestTimersManager::SetNextHarvestTime(const std::string& key, engine::DateTime date) {
    HarvestTimers::Dictionary dictionary = savedHarvestTimersData().NextHarvestTimersDict();
    HarvestTimers::Set(dictionary, key, date);
    tempHarvestTimersData().NextHarvestTimersDict(std::move(dictionary));
    Saved().SetValue(tempHarvestTimersData());
}

void HarvestTimersManager::RemoveNextHarvestTime(const std::string& key) {
    HarvestTimers::Dictionary dictionary = savedHarvestTimersData().NextHarvestTimersDict();
    HarvestTimers::Remove(dictionary, key);
    tempHarvestTimersData().NextHarvestTimersDict(std::move(dictionary));
    Saved().SetValue(tempHarvestTimersData());
}

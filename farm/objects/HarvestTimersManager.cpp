/*
 * Answers look-ups from a working copy of the saved timer table and writes changes back to the
 * record. Outside a DeferredSave, each change reads the record afresh, is applied and is written
 * at once. Inside one, changes gather in the working copy, and the end of the last scope writes
 * them together if one of them altered the table.
 */
#include "farm/objects/HarvestTimersManager.h"

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"

namespace {

engine::Ref<HarvestTimersManager>& Held() {
    static engine::Ref<HarvestTimersManager> instance;
    static const engine::AutoReset reset{engine::QualifiedTypeName<HarvestTimersManager>(),
                                         [] { instance.reset(); }};
    return instance;
}

}  // namespace

HarvestTimersManager* HarvestTimersManager::Instance() {
    auto& held = Held();
    if (!held) {
        engine::GameObject* holder = engine::GameObject::Create("HarvestTimersManager");
        // The holder stays inactive until the reference is stored, so code run by its activation
        // that calls Instance finds this manager instead of creating a second.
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

void HarvestTimersManager::ReadWorkingCopy() {
    // The value is read before the text, because reading an absent record first writes an empty
    // one; the text then belongs to the record as it now stands.
    temp_ = savedHarvestTimersData();
    tempText_ = Saved().ToString();
}

HarvestTimers& HarvestTimersManager::tempHarvestTimersData() {
    if (!temp_) ReadWorkingCopy();
    return *temp_;
}

bool HarvestTimersManager::ExistNextHarvestTime(const std::string& key) {
    return tempHarvestTimersData().Find(key) != nullptr;
}

engine::DateTime HarvestTimersManager::GetNextHarvestTime(const std::string& key) {
    // Reads use the working copy, so they also see deferred changes not yet written.
    if (const engine::DateTime* date = tempHarvestTimersData().Find(key)) return *date;
    throw engine::KeyNotFoundException("The given key '" + key + "' was not present in the dictionary.");
}

template <class Change>
void HarvestTimersManager::Update(Change change) {
    if (deferring_ > 0) {
        // Afresh once, unless the saved text is still the one the working copy was read from
        // (laying a farm reads the table just before): a parse of the whole table spared.
        if (!freshWhileDeferring_) {
            if (!temp_ || !tempText_ || *tempText_ != Saved().ToString()) ReadWorkingCopy();
            freshWhileDeferring_ = true;
        }
        // Set but not cleared here: one real change is enough to require the write, whatever later
        // changes report.
        if (change(*temp_)) pending_ = true;
        return;
    }
    HarvestTimers fresh = savedHarvestTimersData();
    // The result is ignored because the record is written here either way.
    change(fresh);
    temp_ = std::move(fresh);
    tempText_.reset();
    Saved().SetValue(*temp_);
}

void HarvestTimersManager::EndDeferring() {
    // Scopes may nest: with two alive, the first to end takes the count from 2 to 1 and writes
    // nothing. The zero test covers a manager created anew while an older scope was still alive.
    if (deferring_ == 0 || --deferring_ > 0) return;
    freshWhileDeferring_ = false;
    if (!pending_) return;
    pending_ = false;
    tempText_.reset();
    Saved().SetValue(tempHarvestTimersData());
}

HarvestTimersManager::DeferredSave::DeferredSave() { ++Instance()->deferring_; }

HarvestTimersManager::DeferredSave::~DeferredSave() {
    // Uses Held rather than Instance, so a scope that outlives the manager does not create a new
    // one.
    if (auto& held = Held()) held->EndDeferring();
}

void HarvestTimersManager::SetNextHarvestTime(const std::string& key, engine::DateTime date) {
    Update([&](HarvestTimers& table) { return table.Put(key, date); });
}

void HarvestTimersManager::RemoveNextHarvestTime(const std::string& key) {
    Update([&](HarvestTimers& table) { return table.Erase(key); });
}

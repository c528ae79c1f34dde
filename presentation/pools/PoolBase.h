#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/base/Exceptions.h"

// The pool mechanism: instances handed out and free ones, moved between two lists. Spawn and
// despawn hooks (activation, OnEnable/OnDisable of what is on the object) may call back into the
// same pool, so the lock is recursive.
template <typename T>
class PoolBase {
public:
    virtual ~PoolBase() = default;

    T Spawn() {
        std::lock_guard lock(_lock);
        T instance{};
        // A free instance destroyed behind the pool's back is forgotten, never handed out.
        while (!_despawend.empty() && !_despawend.front()) _despawend.erase(_despawend.begin());
        if (!_despawend.empty()) {
            instance = _despawend.front();
            _despawend.erase(_despawend.begin());
        } else {
            instance = CreateInstance();
        }
        _spawned.push_back(instance);
        OnSpawned(instance);
        return instance;
    }

    void Despawn(T instance) {
        if (!instance) return;
        std::lock_guard lock(_lock);
        auto it = std::find(_spawned.begin(), _spawned.end(), instance);
        if (it == _spawned.end()) return;  // already free, or not ours
        _spawned.erase(it);
        _despawend.push_back(instance);
        OnDespawned(instance);
    }

    void DespawnAll() {
        std::lock_guard lock(_lock);
        // A despawn hook may spawn or despawn again, so walk a copy.
        std::vector<T> handedOut;
        handedOut.swap(_spawned);
        for (T& instance : handedOut) {
            _despawend.push_back(instance);
            OnDespawned(instance);
        }
    }

    int spawnedCount() const { return static_cast<int>(_spawned.size()); }
    int despawnedCount() const { return static_cast<int>(_despawend.size()); }
    int amountInstances() const { return m_iAmountInstances; }

    virtual void DeleteAllInternalObjects() {}

protected:
    PoolBase() = default;

    void CreatePoolBase(int Amount) {
        if (Amount < 0) throw engine::ArgumentException("Pool size invalid");
        _spawned.clear();
        _despawend.clear();
        m_iAmountInstances = Amount;
    }

    virtual T CreateInstance() { return T{}; }
    virtual void OnSpawned(T& instance) { (void)instance; }
    virtual void OnDespawned(T& instance) { (void)instance; }

    std::vector<T> _spawned;
    std::vector<T> _despawend;
    int m_iAmountInstances = 0;
    std::recursive_mutex _lock;
};

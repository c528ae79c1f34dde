#pragma once

#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "presentation/hub/NimboToolManager.h"

namespace Corvane::CentrilizedManager {

// The optional registry beside the hub: on creation it finds every active tool manager of the
// scene, initialises them all in the order found and keeps them for look-up by type. It survives
// scene loads.
class NimboManager : public engine::MonoBehaviour {
public:
    // The first registry among the scene's objects, then cached; null when the scene has none.
    static NimboManager* Instance();

    std::vector<engine::Ref<NimboToolManager>> managers;

    // The first registered tool manager that is a T; null when none is (or when one of them has
    // gone since, and the search fails).
    template <class T>
    T* GetManager() const {
        for (const auto& m : managers) {
            NimboToolManager* manager = m.get();
            if (manager == nullptr) return nullptr;
            if (auto* typed = dynamic_cast<T*>(manager)) return typed;
        }
        return nullptr;
    }

protected:
    void Awake() override;
};

}  // namespace Corvane::CentrilizedManager

#pragma once

#include <functional>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/runtime/MonoBehaviour.h"

namespace DuvorOvudoreva::Cheats {

// Base of every section of the cheats popup. A section listens to the cheats manager's result
// notifications from its creation until it is destroyed.
class CheatsUISection : public engine::MonoBehaviour {
public:
    // The display name in the popup's drop-down.
    std::string name;
    // Set by the popup's controller: where results are shown.
    std::function<void(const std::string&)> onResultChanged;

    virtual void Enable();
    virtual void Disable();
    void NotifyResult(const std::string& result);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Delegate<void(const std::string&)> subscription_;
    bool subscribed_ = false;
};

}  // namespace DuvorOvudoreva::Cheats

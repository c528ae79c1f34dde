#pragma once

#include "engine/runtime/Ref.h"
#include "presentation/hub/NimboToolManager.h"
#include "services/analytics/FirebaseManager.h"

// The hub's door to the backend component. The hub's own start-up does not call its Init: in the
// game the backend starts from the component's own wake-up.
class ToolAnalitycsManager : public Corvane::CentrilizedManager::NimboToolManager {
public:
    engine::Ref<FirebaseManager> firAnalytics;
    void Init() override;
    // The component once analytics have started, else null.
    FirebaseManager* FirAnalytics() const;
};

#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Routine.h"
#include "progression/tutorial/ActionByCondition.h"
#include "services/analytics/AnalyticParameter.h"

namespace TesseraFramework {

// Sends an analytics event, after eventDelay seconds, when the watched node is true. The event
// is named after the saved bool that eventName addresses, and that bool records the sending.
// The flag is written when the event goes out, so a quit inside the delay sends it next run;
// with OneTimeEvent on, a trigger while a send waits adds none. A send stopped with the object
// (switched off inside the delay) waits no more, so the next trigger sends again.
class SendEventByCondition : public Tutorial::ActionByCondition {
public:
    std::string eventName;
    float eventDelay = 0.0f;
    std::vector<AnalyticParameter> parameters;
    bool OneTimeEvent = true;

protected:
    void _handleWatchedEvent() override;

private:
    engine::Routine SendRoutine(float delay);
    engine::RoutineHandle pendingSend_;
};

}  // namespace TesseraFramework

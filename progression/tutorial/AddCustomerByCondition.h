#pragma once

#include "engine/runtime/Routine.h"
#include "progression/tutorial/ActionByCondition.h"

// Lets the tutorial customer in `delay` seconds after the watched node is first true; once per
// component lifetime (not saved: after a restart it can act again).
class AddCustomerByCondition : public TesseraFramework::Tutorial::ActionByCondition {
public:
    float delay = 0.3f;
    bool _conditionAccomplished = false;

protected:
    void _handleWatchedEvent() override;

private:
    engine::Routine Act(float seconds);
};

// Starts the regular customer arrivals `delay` seconds after the watched node is first true;
// once per component lifetime.
class StartCustomersNormallyByCondition : public TesseraFramework::Tutorial::ActionByCondition {
public:
    float delay = 0.3f;
    bool _conditionAccomplished = false;

protected:
    void _handleWatchedEvent() override;

private:
    engine::Routine Act(float seconds);
};

#pragma once

#include "progression/tutorial/ActionByCondition.h"

namespace TesseraFramework::Tutorial {

// Debugging aid: logs the watched node's result at every check.
class TestConditional : public ActionByCondition {
public:
    bool lastResult = false;

protected:
    void _handleWatchedEvent() override;
};

}  // namespace TesseraFramework::Tutorial

#pragma once

#include "progression/tutorial/Conditional.h"

namespace TesseraFramework::Tutorial {

// Always true; a step that is due as soon as the step before it is done.
class TrueCondition : public Conditional {
protected:
    bool _getResult() override { return true; }
    void _completeAction() override {}
    void AddListeners() override {}
    void RemoveListeners() override {}
};

}  // namespace TesseraFramework::Tutorial

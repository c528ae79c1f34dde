#pragma once

#include <string>

#include "progression/tutorial/Conditional.h"

namespace TesseraFramework::Tutorial {

// Whether any window is showing.
class IsShowingAnyWindow_Condition : public Conditional {
protected:
    bool _getResult() override;
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;
};

// Whether the window windowID is showing.
class IsShowingWindow_Condition : public Conditional {
public:
    std::string windowID;

protected:
    bool _getResult() override;
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;
};

}  // namespace TesseraFramework::Tutorial

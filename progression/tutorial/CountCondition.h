#pragma once

#include <cstdint>

#include "progression/tutorial/Conditional.h"

// A leaf that compares one game counter with a configured number: equal for the leaves named
// Have..., HasBought... and Is..., at least for HaveReached... and HasReached....
class CountCondition : public TesseraFramework::Tutorial::Conditional {
protected:
    virtual int32_t Count() = 0;
    virtual int32_t Target() const = 0;
    virtual bool AtLeast() const = 0;

    bool _getResult() override {
        const int32_t count = Count();
        return AtLeast() ? count >= Target() : count == Target();
    }
    void _completeAction() override {}
};

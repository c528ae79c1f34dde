#pragma once

#include <vector>

#include "engine/runtime/Ref.h"
#include "progression/tutorial/Conditional.h"

namespace TesseraFramework::Tutorial {

// True when every child is true. Every child is read on each evaluation (no short cut), so
// the first evaluation initialises them all.
class AndCondition : public Conditional {
public:
    std::vector<engine::Ref<Conditional>> conditions;

protected:
    bool _getResult() override;
    void _completeAction() override;
    void AddListeners() override;
    void RemoveListeners() override;
};

}  // namespace TesseraFramework::Tutorial

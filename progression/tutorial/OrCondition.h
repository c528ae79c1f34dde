#pragma once

#include <vector>

#include "engine/runtime/Ref.h"
#include "progression/tutorial/Conditional.h"

namespace TesseraFramework::Tutorial {

// True when any child is true. Every child is read on each evaluation (no early exit), so
// the first evaluation initialises them all.
class OrCondition : public Conditional {
public:
    std::vector<engine::Ref<Conditional>> conditions;

protected:
    bool _getResult() override;
    void _completeAction() override;
    void AddListeners() override;
    void RemoveListeners() override;
};

}  // namespace TesseraFramework::Tutorial

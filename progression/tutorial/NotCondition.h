#pragma once

#include "engine/runtime/Ref.h"
#include "progression/tutorial/Conditional.h"

namespace TesseraFramework::Tutorial {

// True while its one child is false.
class NotCondition : public Conditional {
public:
    engine::Ref<Conditional> condition;

protected:
    bool _getResult() override;
    void _completeAction() override;
    void AddListeners() override;
    void RemoveListeners() override;
};

}  // namespace TesseraFramework::Tutorial

#pragma once

#include <string>

#include "engine/runtime/Ref.h"
#include "progression/tutorial/Conditional.h"
#include "progression/tutorial/FindableCondition.h"

// Reaches a named node from anywhere in the scene: when it starts it looks `targetId` up and
// from then on behaves as that node (result, completion, change event).
class FinderCondition : public TesseraFramework::Tutorial::Conditional {
public:
    std::string targetId;
    engine::Ref<FindableCondition> condition;

protected:
    // An empty targetId is a warning and the node never starts; an id nobody registered is a
    // KeyNotFoundException; a named node that has been destroyed is an error log, and the node
    // stays unstarted (false, silent).
    void Start() override;

    // False until the named node has been found.
    bool _getResult() override;
    void _completeAction() override;
    void AddListeners() override;
    void RemoveListeners() override;
};

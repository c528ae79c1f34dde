#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/runtime/Ref.h"
#include "progression/tutorial/Conditional.h"

// A node registered under a text id, through which the facade and the farm read the graph
// from anywhere. It mirrors its inner node: same result, completing it completes the inner
// node, and a change of the inner node reaches its own handler.
class FindableCondition : public TesseraFramework::Tutorial::Conditional {
public:
    using Registry = std::map<std::string, engine::Ref<FindableCondition>, std::less<>>;

    std::string Id;
    engine::Ref<TesseraFramework::Tutorial::Conditional> condition;

    // Every named node registered in this run. Entries are never removed; the entry of a
    // destroyed node reads null.
    static Registry& FindableConditionsDictionary();
    // Lets the sound controller and the farm ask whether the tutorial is finished (the game's
    // module list).
    static void AnswerTutorialFinishedQuery();
    // The node registered under the id; null when that node has been destroyed. An id that no
    // node registered is a KeyNotFoundException.
    static FindableCondition* GetFindableCondition(std::string_view id);

protected:
    // Registers the node as soon as its object exists, before any node starts. A missing id
    // (ArgumentNullException) or an id a live node holds already (ArgumentException) is an
    // error; the first registration stays. A destroyed node's id is taken over by the new one.
    void Awake() override;

    bool _getResult() override;
    void _completeAction() override;
    void AddListeners() override;
    void RemoveListeners() override;
};

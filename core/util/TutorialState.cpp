/*
 * Holds one replaceable function pointer and answers through it, or with true while none is set.
 */
#include "core/util/TutorialState.h"

namespace tutorial_state {
namespace {
// A function-local static, so a query installed during another source file's static initialization
// finds it ready.
FinishedQuery& Query() {
    static FinishedQuery query = nullptr;
    return query;
}
}  // namespace

void SetFinishedQuery(FinishedQuery query) { Query() = query; }

bool IsFinished() { return Query() == nullptr || Query()(); }

}  // namespace tutorial_state

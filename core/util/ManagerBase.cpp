/*
 * Marks a manager as loaded, then notifies its listeners once.
 */
#include "core/util/ManagerBase.h"

void ManagerBase::CompleteLoading() {
    _finishedLoading = true;
    if (raised_) return;
    // Set before the raise, so a handler calling back in stops above.
    raised_ = true;
    FinishLoading.Invoke();
}

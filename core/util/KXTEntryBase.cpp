/*
 * Raises an entry's three events with the entry itself as sender, and skips the Invoke when an
 * event has no handlers.
 */
#include "core/util/KXTEntryBase.h"

namespace kxt {

void KXTEntryBase::OnKXTPreResultEvaluation(const EventArgs& e) {
    if (preResultEvaluation_.HasHandlers()) preResultEvaluation_.Invoke(this, e);
}

void KXTEntryBase::OnKXTHit(const EventArgs& e) {
    if (hit_.HasHandlers()) hit_.Invoke(this, e);
}

void KXTEntryBase::OnKXTPostResultEvaluation(const ResultEventArgs& e) {
    if (postResultEvaluation_.HasHandlers()) postResultEvaluation_.Invoke(this, e);
}

}  // namespace kxt

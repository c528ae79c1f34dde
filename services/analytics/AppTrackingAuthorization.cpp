/*
 * Starts a routine that waits a single frame and does nothing more.
 */
#include "services/analytics/AppTrackingAuthorization.h"

void AppTrackingAuthorization::Start() { StartRoutine(WaitAFrame()); }

engine::Routine AppTrackingAuthorization::WaitAFrame() { co_await engine::NextFrame{}; }

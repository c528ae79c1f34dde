/*
 * Starts the assigned backend component when FirstInit allows it, and hands it out only while
 * analytics are marked as started.
 */
#include "services/analytics/ToolAnalitycsManager.h"

void ToolAnalitycsManager::Init() {
    if (!FirstInit()) return;
    if (FirebaseManager* manager = firAnalytics.get()) manager->InitFirebase();
}

FirebaseManager* ToolAnalitycsManager::FirAnalytics() const {
    return FirebaseManager::AnalyticsInitialized() ? firAnalytics.get() : nullptr;
}

/*
 * Registers InitAnalytics, whose empty body makes a call do nothing.
 */
#include "Scripts/AnalyticsSetup.h"

REGISTER_COMPONENT(AnalyticsSetup) {
  b.Method("InitAnalytics", &AnalyticsSetup::InitAnalytics);
}

void AnalyticsSetup::InitAnalytics() {}

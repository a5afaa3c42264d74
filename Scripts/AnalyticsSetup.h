#pragma once
// A placeholder for an analytics service: the game contacts none.

#include "platform/Engine.h"

class AnalyticsSetup : public Component {
 public:
  void InitAnalytics();
};

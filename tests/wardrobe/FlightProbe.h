#pragma once
// Watching an item's picture fly to the doll.

#include "WardrobeTest.h"

// Taps `item`, lets its flight land and returns the world point the flight was aimed at. The
// flight lasts 0.5 s and is linear, so two consecutive frames of it give its end point.
Vector3 MeasureFlightEnd(HeadlessRuntime& rt, GameObject& item);

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f);

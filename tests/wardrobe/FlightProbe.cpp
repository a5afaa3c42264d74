/*
 * Works out where an item's picture is flying from two frames of its motion, and compares points
 * axis by axis within a tolerance.
 */
#include "FlightProbe.h"

Vector3 MeasureFlightEnd(HeadlessRuntime& rt, GameObject& item) {
  constexpr float kFrame = 1.0f / 60;
  constexpr float kFlightFrames = 0.5f / kFrame;
  GameObject& picture = Picture(item).gameObject();
  // Read before the tap, as the picture moves once the flight starts.
  const Vector3 start = picture.position();
  rt.TapObject(item);
  rt.Step(kFrame);
  const Vector3 a = picture.position();
  rt.Step(kFrame);
  const Vector3 b = picture.position();
  // Outlasts the 0.5 s flight, so the item has landed on return.
  rt.StepFor(1);
  // One frame's travel times 30 frames (0.5 s at 60 per second): 0.1 units a frame puts the end 3
  // units from the start.
  return start + (b - a) * kFlightFrames;
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

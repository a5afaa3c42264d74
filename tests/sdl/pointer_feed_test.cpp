/*
 * Queues pointer events on a PointerFeed and checks what Input reports after each Apply, which
 * stands for one frame. The events carry the platform's own finger numbers, such as 7 or 100,
 * while Input shows small ids counted from 0. Which events fall between two Apply calls decides
 * the expected phases, so the order of calls matters throughout.
 */
#include <gtest/gtest.h>

#include "engine/sdl/PointerFeed.h"

TEST(PointerFeed, APressAndReleaseBetweenTwoFramesSpanTwoFrames) {
  PointerFeed feed;
  Input input;
  feed.TouchDown(7, {10, 20});
  feed.TouchUp(7, {12, 20});
  feed.Apply(input);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  feed.Apply(input);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(12, 20));
  feed.Apply(input);
  EXPECT_EQ(input.touchCount(), 0);

  feed.MouseDown({5, 5});
  feed.MouseUp({5, 5});
  feed.Apply(input);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  input.Swallow();  // the UI took the press
  // The release was queued before Swallow, yet it still has to come through in this frame.
  feed.Apply(input);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButtonDown(0));
}

TEST(PointerFeed, MovesAccumulateAndFingersGetTheSmallestFreeId) {
  PointerFeed feed;
  Input input;
  feed.TouchDown(100, {0, 0});
  feed.TouchDown(200, {50, 50});
  feed.Apply(input);
  feed.TouchMove(100, {3, 4});
  feed.TouchMove(100, {6, 8});
  feed.TouchUp(100, {6, 8});
  feed.Apply(input);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  // The delta covers the whole frame, from (0, 0) through (3, 4) to (6, 8), not just the last step
  // of (3, 4).
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(6, 8));
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  feed.TouchDown(300, {1, 1});
  feed.Apply(input);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);  // the freed id is reused
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
}

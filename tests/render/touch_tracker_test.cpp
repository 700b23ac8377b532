// The window's pointer → first-touch mapping.

#include "app/desktop/touch_tracker.h"

#include <gtest/gtest.h>

#include <string>

namespace pv::desktop {
namespace {

using Kind = TouchTracker::Pointer::Kind;
const TouchTracker::Pointer kMouse{Kind::Mouse, 0};
// The two fingers differ only in their id. The touch handed out has fingerId 0 whichever pointer
// made it, which frames() checks.
const TouchTracker::Pointer kFinger{Kind::Finger, 7};
const TouchTracker::Pointer kOtherFinger{Kind::Finger, 8};

// The touches of the coming frames, written "B@x,y M@x,y S@x,y E@x,y C@x,y -".
std::string frames(TouchTracker& t, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    // Each call uses up a frame, so the tests read the touches in order and cannot look at a frame
    // twice.
    auto touches = t.nextFrame();
    if (!out.empty()) out += ' ';
    // A frame without a touch is written as a dash, so gaps show in the compared string.
    if (touches.empty()) {
      out += '-';
      continue;
    }
    EXPECT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 0);
    const char* p = "?";
    switch (touches[0].phase) {
      case TouchPhase::Began:
        p = "B";
        break;
      case TouchPhase::Moved:
        p = "M";
        break;
      case TouchPhase::Stationary:
        p = "S";
        break;
      case TouchPhase::Ended:
        p = "E";
        break;
      case TouchPhase::Canceled:
        p = "C";
        break;
    }
    out += std::string(p) + "@" + std::to_string(static_cast<int>(touches[0].position.x)) + "," +
           std::to_string(static_cast<int>(touches[0].position.y));
  }
  return out;
}

TEST(TouchTracker, PressHoldMoveRelease) {
  TouchTracker t;
  EXPECT_EQ(frames(t, 1), "-");
  EXPECT_TRUE(t.press(kMouse, {10, 20}));
  // The press is reported once as begun; with no move since, the next frame is stationary at the
  // same place.
  EXPECT_EQ(frames(t, 2), "B@10,20 S@10,20");
  EXPECT_TRUE(t.move(kMouse, {15, 40}));
  EXPECT_TRUE(t.move(kMouse, {30, 60}));  // only the latest position counts
  EXPECT_EQ(frames(t, 2), "M@30,60 S@30,60");
  EXPECT_TRUE(t.release(kMouse, {35, 70}));
  // The end carries the release's own position, not that of the last move.
  EXPECT_EQ(frames(t, 2), "E@35,70 -");
}

TEST(TouchTracker, AClickWithinOneFrameStillBeginsAndEnds) {
  TouchTracker t;
  t.press(kMouse, {1, 2});
  t.move(kMouse, {3, 4});
  t.release(kMouse, {5, 6});
  // A frame holds one touch in one phase, so the end waits for the second frame. The move to 3,4
  // is never seen, since the release came before a frame could show it.
  EXPECT_EQ(frames(t, 3), "B@1,2 E@5,6 -");
  // Two clicks in one frame: each gets its frames, in order.
  t.press(kMouse, {1, 1});
  t.release(kMouse, {1, 1});
  t.press(kMouse, {9, 9});
  t.release(kMouse, {9, 9});
  EXPECT_EQ(frames(t, 5), "B@1,1 E@1,1 B@9,9 E@9,9 -");
}

TEST(TouchTracker, MovedBeforeTheBeganFrameShowsAsMoved) {
  TouchTracker t;
  t.press(kFinger, {0, 0});
  t.move(kFinger, {0, 90});
  // The begin keeps the place of the press, so the 90 units moved show up as a separate step one
  // frame later.
  EXPECT_EQ(frames(t, 3), "B@0,0 M@0,90 S@0,90");
}

TEST(TouchTracker, OnePointerOwnsTheTouch) {
  TouchTracker t;
  EXPECT_TRUE(t.press(kFinger, {10, 10}));
  EXPECT_FALSE(t.press(kMouse, {500, 500}));        // the mouse meanwhile is ignored
  EXPECT_FALSE(t.press(kOtherFinger, {600, 600}));  // so is a second finger
  EXPECT_FALSE(t.move(kOtherFinger, {700, 700}));
  EXPECT_FALSE(t.release(kMouse, {500, 500}));
  EXPECT_FALSE(t.move(kMouse, {1, 1}));  // mouse motion without a press is no touch
  // The refused calls leave no trace in the frames.
  EXPECT_EQ(frames(t, 2), "B@10,10 S@10,10");
  EXPECT_TRUE(t.release(kFinger, {20, 20}));
  EXPECT_TRUE(t.press(kMouse, {30, 30}));  // free again
  // The mouse pressed before the finger's end was read, so its begin queues behind that end.
  EXPECT_EQ(frames(t, 3), "E@20,20 B@30,30 S@30,30");
}

TEST(TouchTracker, LosingTheWindowCancelsTheTouch) {
  TouchTracker t;
  EXPECT_FALSE(t.cancel());
  t.press(kMouse, {4, 4});
  t.move(kMouse, {8, 8});
  EXPECT_EQ(frames(t, 1), "B@4,4");
  EXPECT_TRUE(t.cancel());
  // The pointer is free at once, before the cancelled frame has been read.
  EXPECT_FALSE(t.held());
  EXPECT_FALSE(t.release(kMouse, {9, 9}));  // the late release is not a second end
  // The cancel reports 8,8, the last move, although no frame had shown that move yet.
  EXPECT_EQ(frames(t, 2), "C@8,8 -");
}

TEST(TouchTracker, PressesFasterThanFramesAreBounded) {
  TouchTracker t;
  int accepted = 0;
  for (int i = 0; i < 100; ++i) {
    // No frame is read in this loop, so accepted clicks pile up until further presses are refused.
    // An accepted press adds 1, a refused one 0.
    accepted += t.press(kMouse, {1, 1});
    t.release(kMouse, {1, 1});
  }
  EXPECT_LE(accepted, 8);
  EXPECT_GE(accepted, 4);
  // An accepted click takes two frames, a begin and an end: 8 clicks need 16. After them the queue
  // must be empty.
  frames(t, 2 * accepted);
  EXPECT_EQ(frames(t, 1), "-");
  EXPECT_TRUE(t.press(kMouse, {2, 2}));  // and it recovers
}

}  // namespace
}  // namespace pv::desktop

/*
 * Checks how recorded key, button and cursor events change a fresh ControlState, without running a
 * tick. Each test calls the record functions directly and reads the state's fields back, playing
 * the part of the controls itself where a pending click has to be used up. Key entries follow down
 * and up, a click is set once per press, and cursor moves add up in one offset.
 */
#include "sim/app/input_recording.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace lanivox {
namespace {

TEST(InputRecording, BeforeAnyInputEveryKeyIsUpAndNoClickPending) {
  ControlState state;
  EXPECT_EQ(state.keyDown.size(), 256u);
  for (const auto& key : state.keyDown) EXPECT_EQ(key.load(), 0);
  EXPECT_EQ(state.leftClickPending.load(), 0);
  EXPECT_EQ(state.rightClickPending.load(), 0);
  EXPECT_EQ(state.windowActive.load(), 1);
}

TEST(InputRecording, KeysHaveTheirOwnEntriesAndOutOfRangeCodesAreIgnored) {
  ControlState state;
  recordKeyDown(state, 0);
  recordKeyDown(state, 255);
  // 256 is one past the last entry and -1 one before the first, so both calls must return without
  // touching the 256 entries.
  recordKeyDown(state, 256);
  recordKeyDown(state, -1);
  EXPECT_EQ(state.keyDown[0].load(), 1);
  EXPECT_EQ(state.keyDown[255].load(), 1);
  EXPECT_EQ(state.keyDown[254].load(), 0);
  recordKeyUp(state, 255);
  EXPECT_EQ(state.keyDown[255].load(), 0);
}

TEST(InputRecording, HoldingAButtonGivesOneClick) {
  for (MouseButton button : {MouseButton::kLeft, MouseButton::kRight}) {
    ControlState state;
    auto& pending = button == MouseButton::kLeft ? state.leftClickPending : state.rightClickPending;
    recordButtonDown(state, button);
    EXPECT_EQ(pending.load(), 1);
    pending = 0;  // the controls act on it
    recordButtonDown(state, button);  // still held: no new click
    EXPECT_EQ(pending.load(), 0);
    recordButtonUp(state, button);
    recordButtonDown(state, button);
    EXPECT_EQ(pending.load(), 1);
  }
}

TEST(InputRecording, ClearButtonsForgetsHeldAndPending) {
  ControlState state;
  recordButtonDown(state, MouseButton::kLeft);
  recordButtonDown(state, MouseButton::kRight);
  clearButtons(state);
  EXPECT_EQ(state.leftClickPending.load(), 0);
  EXPECT_EQ(state.rightClickPending.load(), 0);
  // No release comes first: had clearButtons left the button marked as held, this press would
  // count as a repeat and give no click.
  recordButtonDown(state, MouseButton::kLeft);
  EXPECT_EQ(state.leftClickPending.load(), 1) << "the next press is a new click";
}

TEST(InputRecording, CursorMovesAddUpAndSaturateInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  constexpr int kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::vector<int> moves;
    std::int32_t offset;
  };
  // The limit applies after each move, not to the final sum: kMax, 1, -10 ends at kMax - 10, where
  // limiting only the sum would give kMax - 9. The last row gives -1 because kMin lies one further
  // from zero than kMax.
  const Case cases[] = {
      {{10, -25, 3}, -12},
      {{kMax}, kMax},
      {{kMax, 1}, kMax},
      {{kMax, kMax}, kMax},
      {{kMax - 5, 10}, kMax},
      {{kMin, -1}, kMin},
      {{-1, kMin}, kMin},
      {{kMax, 1, -10}, kMax - 10},  // saturated, then back by what comes after
      {{kMax, kMin}, -1},
  };
  for (const Case& c : cases) {
    ControlState state;
    for (const int dx : c.moves) recordMouseMotion(state, dx);
    EXPECT_EQ(state.cursorOffsetX.load(), c.offset) << ::testing::PrintToString(c.moves);
  }
}

}  // namespace
}  // namespace lanivox

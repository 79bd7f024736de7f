// Instant replay through the replay runner: a delivery is played and dumped, then R shows it
// again and its dumps are compared with the live ones at the same steps.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "sim/app/input_recording.h"
#include "sim/app/timer_tick.h"
#include "sim/instant_replay/instant_replay.h"
#include "sim/script/replay_script.h"
#include "tools/replay/replay_runner.h"

namespace lanivox::replay {
namespace {

using nlohmann::json;

std::vector<json> run(const std::string& text) {
  std::istringstream in(text);
  const ParseResult parsed = parseScript(in);
  EXPECT_TRUE(parsed.ok) << parsed.error;
  std::ostringstream out;
  ReplayRunner runner(out);
  EXPECT_TRUE(runner.run(parsed.script)) << runner.error();
  std::vector<json> dumps;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
  return dumps;
}

// A game's delivery with input while it rolls (slow motion, spheres, the mouse), dumped every
// 50 ticks from its throw, then racked.
std::string delivery() {
  std::string text = "seed 5\ngame 1\nmouse -40\ntick 20\nclick left\ntick 1\ndump\n";
  for (int i = 1; i <= 30; ++i) {
    if (i == 3) text += "press 3\n";
    if (i == 4) text += "release 3\nmouse 25\npress c\n";
    if (i == 5) text += "release c\n";
    if (i == 9) text += "press 1\nrelease 1\n";
    text += "tick 50\ndump\n";
  }
  return text + "click right\ntick 1\ndump\n";
}

TEST(InstantReplay, EveryStepShownIsTheLiveWorldAtThatStepAndTheLiveWorldWaits) {
  const std::string replay =
      "press r\ntick 1\ndump\nrelease r\n"   // step 0, divisor 4
      "tick 200\ndump\n"                     // 50 steps later
      "press 1\ntick 1\nrelease 1\ntick 49\ndump\n"  // divisor 1: 50 more
      "press down\ntick 1\nrelease down\ntick 99\ndump\n"  // divisor 2: 50 more
      "press 0\ntick 1\nrelease 0\ntick 2499\ndump\n"  // divisor 50: 50 more
      "press 1\ntick 1\nrelease 1\ntick 1000000\ndump\n";  // to the end, and it stays there
  const std::string after = "tick 500\ndump\n";
  const std::vector<json> live = run(delivery() + after);
  const std::vector<json> dumps = run(delivery() + replay + "press escape\ntick 1\nrelease escape\ndump\n" + after);
  constexpr std::size_t kLive = 31;  // the throw's and 30 more
  ASSERT_EQ(live.size(), kLive + 2);
  ASSERT_EQ(dumps.size(), kLive + 1 + 6 + 2);

  std::map<int, std::size_t> liveByTick;
  for (std::size_t i = 0; i < kLive; ++i) liveByTick[live[i]["tick"].get<int>()] = i;
  const int expectedSteps[] = {0, 50, 100, 150, 200, 1500};
  const int expectedDivisors[] = {4, 4, 1, 2, 50, 1};
  for (int r = 0; r < 6; ++r) {
    json shown = dumps[kLive + 1 + r];
    ASSERT_TRUE(shown.contains("replay")) << r;
    const json info = shown["replay"];
    shown.erase("replay");
    EXPECT_EQ(info["step"], expectedSteps[r]) << r;
    EXPECT_EQ(info["steps"], 1500) << r;
    EXPECT_EQ(info["divisor"], expectedDivisors[r]) << r;
    const auto match = liveByTick.find(shown["tick"].get<int>());
    ASSERT_NE(match, liveByTick.end()) << "no live dump at tick " << shown["tick"];
    EXPECT_EQ(match->second * 50, static_cast<std::size_t>(expectedSteps[r]));
    EXPECT_TRUE(shown == live[match->second]) << "step " << expectedSteps[r];
  }
  // The steps differ: the replay is no still picture.
  EXPECT_TRUE(dumps[kLive + 1]["ball"] != dumps[kLive + 2]["ball"]);
  // Back: the live world as it was at R (Escape did not quit), and it goes on as if no replay
  // had been shown.
  EXPECT_TRUE(dumps[kLive] == live[kLive]);
  EXPECT_TRUE(dumps[kLive + 7] == live[kLive]);
  EXPECT_TRUE(dumps[kLive + 8] == live[kLive + 1]);
}

TEST(InstantReplay, RAClickOrEscapeEndsItAndNothingPressedMeanwhileReachesTheLiveWorld) {
  const std::string after = "tick 300\ndump\n";
  const std::vector<json> live = run(delivery() + after);
  const char* endings[] = {"press r\ntick 1\nrelease r\n", "click left\n", "click right\n",
                           "press escape\ntick 5\nrelease escape\n"};
  for (const char* ending : endings) {
    // Keys the live controls know, pressed during the replay (one still held at its end) and
    // the mouse moved: none of it may act on the live world.
    const std::string text = delivery() + "press r\ntick 1\nrelease r\ntick 30\npress 7\nmouse -500\npress c\ntick 3\n"
                             "release c\npress enter\ntick 2\n" + ending + "tick 1\ndump\nrelease 7\nrelease enter\n" + after;
    const std::vector<json> dumps = run(text);
    ASSERT_EQ(dumps.size(), live.size() + 1) << ending;
    // One tick after the end the live world still waits for 7 and Enter to be let go.
    EXPECT_FALSE(dumps[live.size() - 1].contains("replay")) << ending;
    EXPECT_TRUE(dumps[live.size() - 1] == live[live.size() - 2]) << ending;
    EXPECT_TRUE(dumps.back() == live.back()) << ending;
  }
}

TEST(InstantReplay, EscapeQuitsWhileTheKeysOfTheReplayAreLetGo) {
  // The replay ends by a click with 7 still held; the live world waits for it, and an Escape
  // pressed meanwhile, held or tapped between two ticks, quits all the same.
  for (const char* escape : {"press escape\ntick 1\n", "press escape\nrelease escape\ntick 1\n"}) {
    const std::vector<json> dumps = run(delivery() + "press r\ntick 1\nrelease r\ntick 30\npress 7\ntick 2\nclick left\n"
                                        "tick 1\ndump\n" + escape + "dump\n");
    ASSERT_GE(dumps.size(), 2u) << escape;
    EXPECT_EQ(dumps[dumps.size() - 2]["quitRequested"], 0) << escape;
    EXPECT_EQ(dumps.back()["quitRequested"], 1) << escape;
  }
}

TEST(InstantReplay, AKeyTheLiveWorldHoldsAtRIsNoPressOfTheReplay) {
  // Down and a digit held in the live world when R is pressed: their presses acted there, and
  // the replay keeps its own divisor until one is let go and pressed again.
  const std::string replay = "press r\ntick 1\nrelease r\ntick 600\ndump\n";
  for (const char* key : {"down", "up", "7"}) {
    const std::vector<json> dumps = run(delivery() + "press " + key + "\ntick 20\n" + replay + "release " + key +
                                        "\ntick 10\npress " + key + "\ntick 1\ndump\n");
    ASSERT_EQ(dumps.size(), 34u) << key;
    EXPECT_EQ(dumps[32]["replay"]["divisor"], 4) << key << " held from before R";
    const int pressedAgain = std::string(key) == "down" ? 5 : std::string(key) == "up" ? 3 : 7;
    EXPECT_EQ(dumps[33]["replay"]["divisor"], pressedAgain) << key << " pressed during the replay";
  }
  // Down pressed with R, between the same two ticks, before any live tick read it: the
  // replay's, once, and the live world waits for it to be let go after the replay.
  const std::vector<json> live = run(delivery() + "tick 30\ndump\n");
  const std::vector<json> dumps = run(delivery() + "press down\npress r\ntick 1\nrelease r\ntick 100\ndump\n"
                                      "click left\ntick 30\nrelease down\ntick 30\ndump\n");
  ASSERT_EQ(dumps.size(), live.size() + 1);
  EXPECT_EQ(dumps[dumps.size() - 2]["replay"]["divisor"], 5);
  EXPECT_TRUE(dumps.back() == live.back()) << "the press acted on the live world too";
}

TEST(InstantReplay, AKeyPressedAndLetGoDuringTheReplayAndPressedAgainAfterItIsTheLiveWorlds) {
  // Down pressed and let go while the replay plays, then pressed again as it ends, before the
  // next tick: that press is the live world's, which neither waits for it nor loses it.
  const std::string after = "press down\ntick 30\nrelease down\ntick 1\ndump\n";
  const std::vector<json> live = run(delivery() + after);
  const std::vector<json> dumps = run(delivery() + "press r\ntick 1\nrelease r\ntick 50\npress down\ntick 5\n"
                                      "release down\ntick 50\npress r\ntick 1\nrelease r\n" + after);
  ASSERT_EQ(dumps.size(), live.size());
  EXPECT_EQ(live.back()["stepDivisor"], 2);
  EXPECT_TRUE(dumps.back() == live.back()) << "tick " << dumps.back()["tick"] << ", divisor " << dumps.back()["stepDivisor"];
}

TEST(InstantReplay, CursorMotionNoLiveTickHasTakenYetSteersTheLiveWorldAfterTheReplay) {
  // In slow motion (a step every 50 ticks) the ball takes the cursor's motion only on its steps:
  // motion made just before R, or with it, is still the live world's after the replay, and
  // motion during the replay is not.
  for (const char* beforeR : {"press 0\ntick 1\nrelease 0\nclick left\ntick 3\nmouse -60\ntick 1\n",
                              "click left\ntick 3\nmouse -60\n"}) {
    const std::string after = "tick 400\ndump\n";
    const std::vector<json> live = run(delivery() + beforeR + after);
    const std::vector<json> dumps = run(delivery() + beforeR + "press r\ntick 1\nrelease r\nmouse 200\ntick 50\n"
                                        "click left\ntick 1\n" + after);
    ASSERT_EQ(dumps.size(), live.size()) << beforeR;
    EXPECT_TRUE(dumps.back() == live.back()) << beforeR << "ball " << dumps.back()["ball"] << ", live " << live.back()["ball"];
  }
}

TEST(InstantReplay, ARackAndAThrowInOneTickStartANewDelivery) {
  // Enter and a left click between the same two ticks while the ball lies in the pit (the
  // delivery counts and the pins are racked, then the ball is thrown), and G with a click while
  // game mode is off and the ball rolls (a new game on a full rack, then the throw): R shows
  // the new throw, with the sheet as it was then, not the delivery before it running on into
  // this one.
  const char* together[] = {"click left\ntick 2500\npress enter\nclick left\ntick 1\nrelease enter\n",
                            "press g\ntick 1\nrelease g\nclick left\ntick 300\npress g\nclick left\ntick 1\nrelease g\n"};
  for (const char* both : together) {
    const std::vector<json> dumps = run(delivery() + both + "tick 500\ndump\npress r\ntick 1\nrelease r\ndump\n");
    ASSERT_GE(dumps.size(), 2u) << both;
    const json& live = dumps[dumps.size() - 2];
    json shown = dumps.back();
    ASSERT_TRUE(shown.contains("replay")) << both;
    EXPECT_EQ(shown["replay"]["steps"], 500) << both;
    EXPECT_EQ(shown["tick"].get<int>(), live["tick"].get<int>() - 500) << both << "the replay starts at the throw";
    ASSERT_TRUE(shown.contains("game")) << both;
    EXPECT_EQ(shown["game"]["sheets"][0]["rolls"], live["game"]["sheets"][0]["rolls"]) << both;
  }
}

TEST(InstantReplay, RPressedWhileTheLiveWorldWaitsActsOnceTheWaitIsOver) {
  // Escape ends the replay and is held a while: R pressed meanwhile and still held when Escape
  // is let go shows the replay again, as a key of the live world pressed during the wait acts
  // once it is over; R that ended a replay and is held on does not.
  const std::string replay = delivery() + "press r\ntick 1\nrelease r\ntick 200\n";
  const std::vector<json> again =
      run(replay + "press escape\ntick 1\ntick 50\npress r\ntick 50\nrelease escape\ntick 1\ndump\n");
  ASSERT_FALSE(again.empty());
  EXPECT_TRUE(again.back().contains("replay"));
  EXPECT_EQ(again.back()["replay"]["step"], 0) << "from its throw again";
  const std::vector<json> heldOn = run(replay + "press 5\ntick 1\npress r\ntick 1\ntick 50\nrelease 5\ntick 1\ndump\n");
  ASSERT_FALSE(heldOn.empty());
  EXPECT_FALSE(heldOn.back().contains("replay"));
  EXPECT_EQ(heldOn.back()["stepDivisor"], 1) << "5 was the replay's";
}

TEST(InstantReplay, RBeforeAnyThrowDoesNothing) {
  const std::vector<json> plain = run("seed 2\nmouse 30\ntick 100\ndump\n");
  const std::vector<json> withR = run("seed 2\nmouse 30\npress r\ntick 100\nrelease r\ndump\n");
  EXPECT_TRUE(withR == plain);
}

// The pause (P) acts where the key arrives, which a script cannot do: the tick as lanesim runs it.
class PausedReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    startSimulation(*state, *world, 3);
    state->game = &game;
    world->ball.x = 0.0f;
    recordButtonDown(*state, MouseButton::kLeft);
    recordButtonUp(*state, MouseButton::kLeft);
    ticks(600);  // a throw, still rolling
  }
  void ticks(int count) {
    for (int i = 0; i < count; ++i) replay->tick(*state, *world, &game, *inputs);
  }
  void togglePause() {
    recordKeyDown(*state, vk::kP);
    recordKeyUp(*state, vk::kP);
  }

  std::unique_ptr<ControlState> state = std::make_unique<ControlState>();
  std::unique_ptr<World> world = std::make_unique<World>();
  GameSession game{1};
  std::unique_ptr<InstantReplay> replay = std::make_unique<InstantReplay>();
  std::unique_ptr<TickInputs> inputs = std::make_unique<TickInputs>();
};

TEST_F(PausedReplay, RPressedWhilePausedAndHeldAtTheResumeActsThenAsHeldKeysDo) {
  // As C or G pressed while paused and held at the resume act then: R starts the replay.
  togglePause();
  recordKeyDown(*state, vk::kR);
  ticks(50);
  EXPECT_FALSE(replay->showing()) << "nothing starts while paused";
  togglePause();
  ticks(1);
  EXPECT_TRUE(replay->showing()) << "R still held at the resume";
  recordKeyUp(*state, vk::kR);
  ticks(100);
  // And the same ends it: R pressed while the replay is paused, held at the resume.
  togglePause();
  recordKeyDown(*state, vk::kR);
  ticks(50);
  EXPECT_TRUE(replay->showing());
  togglePause();
  ticks(1);
  EXPECT_FALSE(replay->showing());
  recordKeyUp(*state, vk::kR);
  // A tap of R while paused is dropped, as every tap is.
  togglePause();
  recordKeyDown(*state, vk::kR);
  recordKeyUp(*state, vk::kR);
  ticks(5);
  togglePause();
  ticks(5);
  EXPECT_FALSE(replay->showing());
}

}  // namespace
}  // namespace lanivox::replay

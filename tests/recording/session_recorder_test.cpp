// A session played headless as lanesim plays it (input between ticks, the tick watched), recorded
// to a real file and replayed by the replay runner.
#include "sim/recording/session_recorder.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "sim/app/game_session.h"
#include "sim/app/input_recording.h"
#include "sim/app/pause_and_help.h"
#include "sim/app/timer_tick.h"
#include "sim/script/script_writer.h"
#include "sim/script/world_hash.h"
#include "tools/replay/replay_runner.h"

namespace lanivox {
namespace {

namespace fs = std::filesystem;

// One setup feeds both sides: Session starts the live game from it and start() writes it as the
// script's opening lines, so the replay begins from the same state.
struct SessionSetup {
  std::uint32_t seed;
  int players;
  bool gameAtStart;
};

// A player who presses, holds and lets go of every key the controls read (and P), moves the
// mouse and clicks, sometimes several times between two ticks, from a fixed generator.
class Session {
 public:
  explicit Session(const SessionSetup& setup) : game_(setup.players) {
    startSimulation(*state_, *world_, setup.seed);
    state_->game = &game_;
    if (setup.gameAtStart) game_.startGame(*world_, false);
  }

  // replayText takes the same worldHash from the runner, so equal values mean that live and
  // replayed play agree.
  std::uint64_t hash() const { return replay::worldHash(*state_, *world_, game_.view(state_->tickCount)); }

  // `ticks` ticks with input before each; hashes()[n] is the hash after n ticks that ran.
  void play(int ticks, SessionRecorder& recorder, int mouseEvery = 7) {
    static constexpr int kKeys[] = {vk::kC, vk::kEnter, vk::kUp, vk::kDown, vk::kAdd, vk::kSubtract,
                                    vk::kG, vk::kDigit0 + 3, vk::kDigit0, vk::kP, vk::kEscape};
    // Entry 0 is the state before the first tick, which makes the index equal to the number of
    // ticks run. Call play() once per Session: a second opening hash would shift the later
    // entries.
    hashes_.push_back(hash());
    for (int t = 0; t < ticks; ++t) {
      for (int n = static_cast<int>(next() % 3); n > 0; --n) {
        const std::uint32_t r = next();
        if (r % 50 == 0) {
          const int key = kKeys[(r / 50) % std::size(kKeys)];
          // Escape and P only as taps: a held Escape would quit at once, a pause would stop.
          if (key == vk::kEscape && t < ticks - 5) continue;
          // A held key is let go and a free one pressed, so the presses and releases of a key
          // alternate. P is released again at once, so it is never held on arrival here.
          if (state_->keyDown[key] != 0) recordKeyUp(*state_, key);
          else recordKeyDown(*state_, key);
          if (key == vk::kP) recordKeyUp(*state_, key);
        } else if (r % mouseEvery == 0) {
          // r % 41 lies in 0..40, so the motion spans -20..20.
          recordMouseMotion(*state_, static_cast<int>(r % 41) - 20);
        } else if (r % 997 == 0) {
          const MouseButton button = (r / 997) % 3 == 0 ? MouseButton::kRight : MouseButton::kLeft;
          recordButtonDown(*state_, button);
          recordButtonUp(*state_, button);
        }
      }
      // The tap is attached only while the tick runs, so it captures input as the tick reads it,
      // not as the record calls above deliver it. Commit and recorder.tick() follow only a tick
      // that ran; a paused one is discarded and adds neither a recorded tick nor a hash.
      inputs_.begin();
      state_->inputTap = &inputs_;
      const bool ticked = onLiveTick(*state_, *world_);
      state_->inputTap = nullptr;
      if (!ticked) {
        inputs_.discard();
        continue;
      }
      inputs_.commit();
      recorder.tick(inputs_.events());
      hashes_.push_back(hash());
    }
  }

  const std::vector<std::uint64_t>& hashes() const { return hashes_; }
  // The + 1 accounts for the opening hash: 30000 ticks asked for and 29001 hashes leave 1000
  // paused.
  int pausedTicks(int ticks) const { return ticks + 1 - static_cast<int>(hashes_.size()); }

 private:
  // Unsigned arithmetic wraps and the start value is fixed, so every Session draws the same
  // sequence.
  std::uint32_t next() { return random_ = random_ * 1664525u + 1013904223u; }

  std::unique_ptr<ControlState> state_ = std::make_unique<ControlState>();
  std::unique_ptr<World> world_ = std::make_unique<World>();
  GameSession game_;
  TickInputs inputs_;
  std::uint32_t random_ = 12345;
  std::vector<std::uint64_t> hashes_;
};

// Gives each test a folder and file path of its own, with helpers that write a script's opening
// lines and replay a script's text. The process id in the folder name keeps parallel runs apart.
class SessionRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("lanivox-recording-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    file_ = (folder_ / "session.replay").string();
  }
  void TearDown() override {
    // The mount has to go first, since a mount point cannot be removed. MNT_DETACH succeeds even
    // while a file on it is still open.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // A file that cannot be opened reads as an empty string.
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Runs `text` as lanesim-replay does; the runner is left as the script leaves it.
  struct Replayed {
    bool parsed = false;
    // True when the runner finished without an error. A script cut before its verify line can set
    // it too, so tests also compare the hash.
    bool verified = false;
    std::string error;
    std::int32_t ticks = 0;
    std::uint64_t hash = 0;
  };
  static Replayed replayText(const std::string& text) {
    std::istringstream in(text);
    const replay::ParseResult parsed = replay::parseScript(in);
    Replayed result;
    result.parsed = parsed.ok;
    result.error = parsed.error;
    // On a parse error verified stays false, and ticks and hash stay 0.
    if (!parsed.ok) return result;
    std::ostringstream out;
    replay::ReplayRunner runner(out);
    result.verified = runner.run(parsed.script);
    if (!result.verified) result.error = runner.error();
    // Filled in even after a failed run, so they show the state the runner stopped in.
    result.ticks = runner.state().tickCount;
    result.hash = replay::worldHash(runner.state(), runner.world(), runner.gameView());
    return result;
  }

  void start(SessionRecorder& recorder, const SessionSetup& setup) {
    std::string error;
    ASSERT_TRUE(recorder.open(file_, error)) << error;
    recorder.start("# a test session\n");
    recorder.add(replay::Seed{setup.seed});
    // GameMode carries its own player count. Otherwise a players line is written only when the
    // count is not 1, the count a script without that line is expected to replay with.
    if (setup.gameAtStart) recorder.add(replay::GameMode{setup.players});
    else if (setup.players != 1) recorder.add(replay::Players{setup.players});
  }

  fs::path folder_;
  std::string file_;
  bool mounted_ = false;
};

TEST_F(SessionRecording, ARecordedSessionReplaysToItsVerifyAndACutOneUpToTheCut) {
  // The setups cover the three openings start() can write. 4000000000 is above 2147483647, so the
  // seed has to survive as an unsigned number.
  const SessionSetup setups[] = {{7, 1, false}, {4000000000u, 3, false}, {99, 2, true}};
  constexpr int kTicks = 30000;
  for (const SessionSetup& setup : setups) {
    SessionRecorder recorder;
    start(recorder, setup);
    Session session(setup);
    session.play(kTicks, recorder);
    ASSERT_TRUE(recorder.finish(session.hash()));
    // Without a pause, the branch of play() that discards a tick would go untested.
    ASSERT_GT(session.pausedTicks(kTicks), 0) << "the session should have paused";

    const std::string text = read(file_);
    EXPECT_TRUE(text.starts_with("# a test session\nseed " + std::to_string(setup.seed) + "\n")) << text.substr(0, 80);
    EXPECT_TRUE(text.ends_with("verify " + replay::hashText(session.hash()) + "\n"));
    const Replayed whole = replayText(text);
    ASSERT_TRUE(whole.parsed && whole.verified) << whole.error;
    EXPECT_EQ(whole.hash, session.hash());
    EXPECT_EQ(static_cast<std::size_t>(whole.ticks) + 1, session.hashes().size());

    // Cut after any whole line: the replay matches the session at the tick it reaches.
    for (const double part : {0.1, 0.5, 0.9}) {
      // The + 1 keeps the newline. The cut may leave input lines whose tick line is gone, and the
      // hash must still match the last tick replayed.
      const std::size_t cut = text.find('\n', static_cast<std::size_t>(text.size() * part)) + 1;
      const Replayed partial = replayText(text.substr(0, cut));
      ASSERT_TRUE(partial.parsed && partial.verified) << partial.error;
      ASSERT_LT(static_cast<std::size_t>(partial.ticks), session.hashes().size());
      EXPECT_EQ(partial.hash, session.hashes()[partial.ticks]) << "cut at " << part;
    }
  }
}

TEST_F(SessionRecording, IdleTicksAreFoldedAndAKeyIsPressedBeforeTheTickThatReadIt) {
  SessionRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.open(file_, error)) << error;
  recorder.start("# h\n");
  recorder.add(replay::Seed{1});
  const TickInput press[] = {{TickInput::Kind::kPress, vk::kC}, {TickInput::Kind::kMouse, -3}};
  const TickInput release[] = {{TickInput::Kind::kRelease, vk::kC}, {TickInput::Kind::kClickLeft, 0}};
  // Idle ticks fold into lines of at most 1000, so 2500 become 1000, 1000 and 500. Input closes
  // the open run: the tick with the press and the idle one after it make "tick 2", and finish()
  // writes out the last "tick 1".
  for (int i = 0; i < 2500; ++i) recorder.tick({});
  recorder.tick(press);
  recorder.tick({});
  recorder.tick(release);
  ASSERT_TRUE(recorder.finish(0xabc));
  EXPECT_EQ(read(file_),
            "# h\nseed 1\ntick 1000\ntick 1000\ntick 500\npress c\nmouse -3\ntick 2\nrelease c\nclick left\n"
            "tick 1\nverify 0000000000000abc\n");
}

TEST_F(SessionRecording, AFileThatCannotBeMadeIsRefusedAtOnce) {
  fs::create_directory(folder_ / "folder");
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0644), 0);
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {(folder_ / "missing" / "f").string(), "No such file or directory"},
      {(folder_ / "folder").string(), "Is a directory"},
      {(folder_ / "fifo").string(), "No such device or address"},  // no reader: not waited for
  };
  for (const auto& c : cases) {
    SessionRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.open(c.path, error)) << c.path;
    // After a refused open the recorder must still accept calls, and finish() must report the
    // failure.
    recorder.start("# h\n");
    EXPECT_EQ(error, c.error) << c.path;
    EXPECT_FALSE(recorder.finish(0));
  }
}

TEST_F(SessionRecording, AFullDiskStopsTheRecordingWithAMessageAndKeepsWholeLines) {
  // Mounting needs privileges, hence the skip. It comes before the recorder opens its file, so the
  // recording lands on the 16 KiB tmpfs.
  if (::mount("lanivox-test", folder_.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  mounted_ = true;
  // Kept outside folder_, where no space will be left, and so removed by the test itself.
  const std::string messages = (fs::temp_directory_path() / ("lanivox-recording-messages-" + std::to_string(::getpid()))).string();
  std::FILE* stream = std::fopen(messages.c_str(), "w+");
  ASSERT_NE(stream, nullptr);
  const SessionSetup setup{5, 1, false};
  SessionRecorder recorder;
  recorder.setMessageStream(stream);
  start(recorder, setup);
  Session session(setup);
  session.play(60000, recorder, 2);  // a mouse line most ticks: far more than 16 KiB
  EXPECT_FALSE(recorder.finish(session.hash()));
  // Closing flushes the buffered text before it is read back. Comparing the whole file also proves
  // that the message appears once, however many ticks follow the failure.
  std::fclose(stream);
  EXPECT_EQ(read(messages), "lanesim: --record " + file_ +
                                ": cannot write: No space left on device; the recording stops here and play goes on\n");
  fs::remove(messages);

  const std::string text = read(file_);
  ASSERT_GT(text.size(), 1000u);
  EXPECT_LE(text.size(), 16u * 1024u);
  // A line that did not fit must leave no fragment behind, or the kept text might not parse.
  EXPECT_EQ(text.back(), '\n');
  const Replayed partial = replayText(text);
  ASSERT_TRUE(partial.parsed && partial.verified) << partial.error;
  // Play went on after the recording stopped, so the hash to compare is the one at the tick the
  // kept text reaches, not the session's last.
  EXPECT_EQ(partial.hash, session.hashes()[partial.ticks]);
}

}  // namespace
}  // namespace lanivox

/*
 * Drives selectDisplayMode against a fake platform and checks which window it asks for, which
 * messages it shows and whether it runs the config tool. The settings file decides the path: if it
 * exists its values are used, and if not the tool runs first and the file is looked for again. A
 * failed wait, a stop or a window that cannot open each ends in its own result. The fixture holds
 * one fake and one file path, so steps within a test build on each other.
 */
#include "sim/app/shell/display_choice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/display_settings.h"
#include "tests/support/test_folder.h"

namespace lanivox {
namespace {

namespace fs = std::filesystem;

// Records what the choice asks of the platform; the tool's run is a function of the test.
class FakePlatform : public DisplayPlatform {
 public:
  // The default tool ends normally without writing a file, like a user who closes it at once.
  // Tests replace it to write settings or to report a failure.
  std::function<ConfigRun()> tool = [] { return ConfigRun::kEnded; };
  bool windowOpens = true;
  bool stopped = false;
  bool stopWithMessage = false;  // a stop arrives while a message is shown

  int toolRuns = 0;
  // Holds attempts, not successes: an entry is added even when windowOpens is false.
  std::vector<DisplayMode> windows;
  std::vector<DisplayRequest> requests;
  std::vector<std::string> messages;  // "title|text"

  ConfigRun runConfigTool() override {
    ++toolRuns;
    return tool();
  }
  bool openDisplayWindow(const char* title, const DisplayRequest& request) override {
    EXPECT_STREQ(title, "Lanivox");
    windows.push_back(request.mode);
    requests.push_back(request);
    return windowOpens;
  }
  void showMessage(MessageIcon icon, const char* title, const char* text) override {
    EXPECT_EQ(icon, MessageIcon::kInformation);
    messages.push_back(std::string(title) + "|" + text);
    // The stop is raised only after the message is recorded, so the code under test can notice it
    // only by asking again once showMessage returns.
    if (stopWithMessage) stopped = true;
  }
  bool stopRequested() override { return stopped; }
};

class DisplayChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the folder is made here. No settings file exists until a test writes one, so by default
    // a test takes the path that runs the tool.
    dir_ = test_support::makeTestFolder("lanivox-choice");
    path_ = (dir_ / "KTZ.cfg").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void writeBytes(const std::vector<std::uint8_t>& bytes) {
    // Writes raw bytes, which allows files shorter than writeDisplaySettings would make. The
    // stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before choose() reads it.
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }
  DisplayChoice choose() { return selectDisplayMode(platform_, "Lanivox", path_); }

  fs::path dir_;
  std::string path_;
  FakePlatform platform_;
};

// Width, height, bits per pixel and a last field, each used when the file does not supply it.
constexpr DisplayMode kDefaults{1024, 768, 32, 75};

TEST_F(DisplayChoiceTest, AFileOpensItsModeWithoutTheTool) {
  // Traced through: resolution index 5 becomes 1600 x 1200, the 0 after it becomes 16 bits, and
  // the 7 becomes 0 in the mode's last field.
  ASSERT_TRUE(writeDisplaySettings(path_, {1, 5, 0, 7}));
  EXPECT_EQ(choose(), DisplayChoice::kWindowOpen);
  EXPECT_EQ(platform_.toolRuns, 0);
  ASSERT_EQ(platform_.windows.size(), 1u);
  EXPECT_EQ(platform_.windows[0], (DisplayMode{1600, 1200, 16, 0}));
  EXPECT_EQ(platform_.requests[0].kind, DisplayKind::kModeSwitch);
  EXPECT_TRUE(platform_.messages.empty());
}

// A window, or full screen at the desktop's mode: nothing to choose, so no tool even without a
// file; a file still gives its bit depth.
TEST_F(DisplayChoiceTest, WindowedAndDesktopNeverRunTheTool) {
  for (const DisplayKind kind : {DisplayKind::kWindowed, DisplayKind::kDesktop}) {
    for (const bool file : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + (file ? " with a file" : " without a file"));
      // A new fake for each round, because the counts below expect exactly one request and the
      // fixture's fake would add them up.
      FakePlatform platform;
      if (file) {
        ASSERT_TRUE(writeDisplaySettings(path_, {1, 5, 0, 7}));
      } else {
        // The rounds share path_, so the file left by the windowed round must go before the
        // desktop round without a file.
        fs::remove(path_);
      }
      EXPECT_EQ(selectDisplayMode(platform, "Lanivox", path_, kind, {800, 600}), DisplayChoice::kWindowOpen);
      EXPECT_EQ(platform.toolRuns, 0);
      ASSERT_EQ(platform.requests.size(), 1u);
      EXPECT_EQ(platform.requests[0].kind, kind);
      EXPECT_EQ(platform.requests[0].windowSize.width, 800);
      EXPECT_EQ(platform.requests[0].windowSize.height, 600);
      EXPECT_EQ(platform.requests[0].mode.bitsPerPixel, file ? 16 : 32);
      EXPECT_TRUE(platform.messages.empty());
      EXPECT_EQ(fs::exists(path_), file);  // nothing written
    }
  }
}

TEST_F(DisplayChoiceTest, AShortFileGivesWhatItHoldsAndDefaultsForTheRest) {
  // One byte for the flag, then 3 as four bytes, lowest first. Index 3 gives 1152 x 864, and the
  // missing values come from kDefaults as 32 and 75.
  writeBytes({0, 3, 0, 0, 0});  // sound flag and resolution index 3 only
  EXPECT_EQ(choose(), DisplayChoice::kWindowOpen);
  EXPECT_EQ(platform_.toolRuns, 0);  // an existing file, however short, is not "missing"
  ASSERT_EQ(platform_.windows.size(), 1u);
  EXPECT_EQ(platform_.windows[0], (DisplayMode{1152, 864, 32, 75}));
}

TEST_F(DisplayChoiceTest, NoFileRunsTheToolAndUsesWhatItWrote) {
  platform_.tool = [this] {
    EXPECT_TRUE(platform_.windows.empty());  // nothing opens while the tool runs
    // The file appears only while the tool runs, so the 640 x 480 window below proves that the
    // settings are read after the tool has ended.
    writeDisplaySettings(path_, {1, 0, 0, 7});
    return ConfigRun::kEnded;
  };
  EXPECT_EQ(choose(), DisplayChoice::kWindowOpen);
  EXPECT_EQ(platform_.toolRuns, 1);
  ASSERT_EQ(platform_.windows.size(), 1u);
  EXPECT_EQ(platform_.windows[0], (DisplayMode{640, 480, 16, 0}));
  EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(DisplayChoiceTest, ToolClosedWithoutWritingGivesTheDefaultsSilently) {
  EXPECT_EQ(choose(), DisplayChoice::kWindowOpen);
  EXPECT_EQ(platform_.toolRuns, 1);
  ASSERT_EQ(platform_.windows.size(), 1u);
  EXPECT_EQ(platform_.windows[0], kDefaults);
  EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(DisplayChoiceTest, ToolThatCannotStartIsReportedAndTheDefaultsOpen) {
  // A tool that never started is not fatal: the user gets a message and then the default window. A
  // failed wait, tested next, ends the choice instead.
  platform_.tool = [] { return ConfigRun::kNotStarted; };
  EXPECT_EQ(choose(), DisplayChoice::kWindowOpen);
  EXPECT_EQ(platform_.messages, std::vector<std::string>{"WAIT FOR CONFIG ERROR|Error executing config program"});
  ASSERT_EQ(platform_.windows.size(), 1u);
  EXPECT_EQ(platform_.windows[0], kDefaults);
}

TEST_F(DisplayChoiceTest, AFailedWaitIsReportedAndOpensNoWindow) {
  platform_.tool = [] { return ConfigRun::kWaitFailed; };
  EXPECT_EQ(choose(), DisplayChoice::kConfigWaitFailed);
  EXPECT_EQ(platform_.messages, std::vector<std::string>{"WAIT FOR CONFIG ERROR|Error waiting for program to start"});
  EXPECT_TRUE(platform_.windows.empty());
}

TEST_F(DisplayChoiceTest, AWindowThatCannotOpenIsReported) {
  ASSERT_TRUE(writeDisplaySettings(path_, {1, 2, 1, 3}));
  platform_.windowOpens = false;
  EXPECT_EQ(choose(), DisplayChoice::kWindowFailed);
  EXPECT_EQ(platform_.windows.size(), 1u);  // tried once, not again with other values
  EXPECT_EQ(platform_.messages, std::vector<std::string>{"SHUTDOWN ERROR|AHH... It blew up creating the window!"});
}

TEST_F(DisplayChoiceTest, AStopOpensNoWindow) {
  // While the tool runs (which ends it), while its launch error is shown, or before anything.
  platform_.tool = [] { return ConfigRun::kStopped; };
  // No file exists and the tool itself reports the stop, so there is no error to show.
  EXPECT_EQ(choose(), DisplayChoice::kStopped);
  EXPECT_TRUE(platform_.messages.empty());

  // Still no file, so the tool runs again. Its launch error is shown, and the fake raises the stop
  // during that message.
  platform_.tool = [] { return ConfigRun::kNotStarted; };
  platform_.stopWithMessage = true;
  EXPECT_EQ(choose(), DisplayChoice::kStopped);
  EXPECT_EQ(platform_.messages.size(), 1u);

  // stopped is still true from the step before. With a file present neither tool nor message is
  // needed, so the stop has to be noticed before the window is opened.
  ASSERT_TRUE(writeDisplaySettings(path_, {1, 2, 1, 3}));
  EXPECT_EQ(choose(), DisplayChoice::kStopped);
  // The same fake served all three steps, so this covers each of them.
  EXPECT_TRUE(platform_.windows.empty());
}

}  // namespace
}  // namespace lanivox

/*
 * Runs small shell scripts through runProgramAndWait and checks which of two results comes back:
 * the program ran and is over, or it never started. How the program ended makes no difference to
 * the first result. The fixture makes a folder for each test and removes it afterwards.
 */
#include "sim/app/shell/config_launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_folder.h"

namespace lanivox {
namespace {

namespace fs = std::filesystem;

class ConfigLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::makeTestFolder("lanivox-launch");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string script(const std::string& body, bool executable = true) {
    return test_support::writeShellScript(dir_ / "config", body, executable ? 0755 : 0644);
  }

  fs::path dir_;
};

TEST_F(ConfigLaunchTest, WaitsUntilTheProgramHasEnded) {
  const std::string mark = (dir_ / "done").string();
  // The mark appears only at the very end: seeing it proves the wait outlasted the program.
  const std::string program = script("sleep 0.2; touch '" + mark + "'");
  EXPECT_EQ(runProgramAndWait(program.c_str()), ConfigRun::kEnded);
  EXPECT_TRUE(fs::exists(mark));
}

TEST_F(ConfigLaunchTest, AFailingOrKilledProgramStillCountsAsEnded) {
  EXPECT_EQ(runProgramAndWait(script("exit 3").c_str()), ConfigRun::kEnded);
  // $$ is the shell's own process id, so the script dies by a signal instead of returning an exit
  // code.
  EXPECT_EQ(runProgramAndWait(script("kill -KILL $$").c_str()), ConfigRun::kEnded);
}

TEST_F(ConfigLaunchTest, AMissingOrNonExecutableProgramIsNotStarted) {
  EXPECT_EQ(runProgramAndWait((dir_ / "absent").string().c_str()), ConfigRun::kNotStarted);
  EXPECT_EQ(runProgramAndWait(script("exit 0", false).c_str()), ConfigRun::kNotStarted);
  // On a folder the execute bit means it may be searched, so that bit alone must not pass for a
  // program.
  EXPECT_EQ(runProgramAndWait(dir_.string().c_str()), ConfigRun::kNotStarted);  // a folder
}

}  // namespace
}  // namespace lanivox

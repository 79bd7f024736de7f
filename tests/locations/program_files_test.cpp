/*
 * Checks where the program looks for its data folder, configuration program and per-user folder,
 * using real files in a temporary tree. The fixture builds that tree afresh for a test and takes
 * it down again, and the tests add files step by step to see which candidate wins. Lookups return
 * plain paths, with an empty string where no user folder can be named, whereas enterFolder returns
 * an error text that is empty on success. Entering a folder changes the working directory of the
 * whole process, which is why the fixture remembers and restores it.
 */
#include "locations/program_files.h"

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

class ProgramFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test_support::makeTestFolder("lanivox-files");
  }
  void TearDown() override {
    // Step out of the test folder before deleting it: the next test's start_ is read from the
    // working directory, which must still exist.
    fs::current_path(start_);
    fs::remove_all(root_);
  }
  void program(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
    // Gives the owner the execute bit that the lookup asks for. The stream above is a temporary,
    // so the file is already written and closed here.
    fs::permissions(path, fs::perms::owner_all);
  }

  fs::path root_;
  const fs::path start_ = fs::current_path();
};

TEST_F(ProgramFilesTest, BesideTheProgramFirstThenInstalledThenBesideAgain) {
  const fs::path bin = root_ / "prefix" / "bin";
  fs::create_directories(bin);
  const std::string besideData = (bin / "data").string();
  const std::string besideConfig = (bin / "config").string();
  const std::string installedData = (root_ / "prefix" / "share" / "lanivox" / "data").string();
  // The installed places hang off the parent of the program's folder: for prefix/bin they are
  // prefix/share/lanivox/data and prefix/libexec/lanivox/config.
  const std::string installedConfig = (root_ / "prefix" / "libexec" / "lanivox" / "config").string();

  // Nothing anywhere: the messages name the places beside the program.
  ProgramFiles files = findProgramFiles(bin.string());
  EXPECT_EQ(files.dataFolder, besideData);
  EXPECT_EQ(files.configProgram, besideConfig);

  fs::create_directories(installedData);
  program(installedConfig);
  files = findProgramFiles(bin.string());
  EXPECT_EQ(files.dataFolder, installedData);
  EXPECT_EQ(files.configProgram, installedConfig);

  // A build folder: its own files win.
  fs::create_directories(besideData);
  program(besideConfig);
  files = findProgramFiles(bin.string());
  EXPECT_EQ(files.dataFolder, besideData);
  EXPECT_EQ(files.configProgram, besideConfig);
}

TEST_F(ProgramFilesTest, ThingsOfTheWrongKindAreNotTaken) {
  const fs::path bin = root_ / "bin";
  fs::create_directories(bin);
  std::ofstream(bin / "data") << "a file, not a folder";
  fs::create_directories(bin / "config");  // a folder, not a program
  const std::string installedData = (root_ / "share" / "lanivox" / "data").string();
  const std::string installedConfig = (root_ / "libexec" / "lanivox" / "config").string();
  fs::create_directories(installedData);
  program(installedConfig);
  const ProgramFiles files = findProgramFiles(bin.string());
  EXPECT_EQ(files.dataFolder, installedData);
  EXPECT_EQ(files.configProgram, installedConfig);

  fs::permissions(installedConfig, fs::perms::owner_read | fs::perms::owner_write);  // not executable
  // With neither candidate usable the answer falls back to the place beside the program, although
  // a folder stands there: the fallback is a name to report, not a checked result.
  EXPECT_EQ(findProgramFiles(bin.string()).configProgram, (bin / "config").string());
}

TEST_F(ProgramFilesTest, TheRunningProgramsFolder) {
  const std::string folder = executableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::path(folder).is_absolute());
  // The folder must hold this very test binary, so renaming the test target means changing the
  // name here.
  EXPECT_TRUE(fs::exists(fs::path(folder) / "locations_tests")) << folder;
}

TEST(UserFolder, FromTheBaseDirectoryVariables) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string folder;
  };
  const Case cases[] = {
      {"/home/ann/.cfg", "/home/ann", "/home/ann/.cfg/lanivox"},
      {"/home/ann/.cfg/", "/home/ann", "/home/ann/.cfg/lanivox"},
      {nullptr, "/home/ann", "/home/ann/.config/lanivox"},
      {"", "/home/ann", "/home/ann/.config/lanivox"},
      {"relative/cfg", "/home/ann", "/home/ann/.config/lanivox"},  // ignored, as the rules say
      {nullptr, nullptr, ""},
      {nullptr, "home/ann", ""},
  };
  for (const Case& c : cases) {
    // The null checks are needed because building a std::string from a null pointer is undefined.
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(userFolder(c.xdg, c.home), c.folder);
  }
}

TEST_F(ProgramFilesTest, EnteringTheUserFolderMakesItForTheOwnerOnly) {
  const fs::path folder = root_ / "config-home" / "lanivox";
  EXPECT_EQ(enterFolder(folder.string()), "");
  // current_path reports a path with symbolic links resolved, so this comparison needs
  // makeTestFolder to return one in that form too.
  EXPECT_EQ(fs::current_path(), folder);
  // Both levels were missing, and both must come out private, not just the last one.
  for (const fs::path& made : {folder, folder.parent_path()}) {
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }
  // Already there: entered again, left as it is.
  fs::current_path(root_);
  // Widens the mode to 0750, so a second entry that reset it to 0700 would lose the group bit
  // tested below.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(enterFolder(folder.string()), "");
  EXPECT_EQ(fs::current_path(), folder);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::group_read, fs::perms::group_read);
}

TEST_F(ProgramFilesTest, AFolderThatCannotBeMadeSaysWhy) {
  std::ofstream(root_ / "blocker") << "a file where a folder should be";
  fs::current_path(root_);
  // A folder cannot be created under a regular file, so this fails whatever the user's rights. The
  // error has to name the path, and the working directory must stay put.
  const std::string error = enterFolder((root_ / "blocker" / "lanivox").string());
  EXPECT_NE(error.find("blocker"), std::string::npos) << error;
  EXPECT_EQ(fs::current_path(), root_);
  EXPECT_NE(enterFolder(""), "");
}

}  // namespace
}  // namespace lanivox

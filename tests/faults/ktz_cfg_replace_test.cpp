// Replacing KTZ.cfg respects the file it replaces: through a symlink the target is updated and
// the link stays, the file keeps its mode, and a file its user may not write is left alone with
// nothing written. The suite runs as root in CI, where the kernel lets root write anything: the
// read-only cases (no write bit at all) hold for root too, and the case of another user runs in
// a child that has given up root.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/display_settings.h"
#include "files/regular_file.h"
#include "tests/faults/ktz_cfg_bytes.h"
#include "tests/support/test_folder.h"

namespace lanivox {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& item : fs::directory_iterator(folder)) found.push_back(item.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

unsigned modeOf(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

class KtzCfgReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test_support::makeTestFolder("lanivox-replace");
    fs::create_directories(folder_ / "game");
    fs::create_directories(folder_ / "elsewhere");
    file_ = folder_ / "game" / kDisplaySettingsFileName;
  }
  void TearDown() override { test_support::removeTestFolder(folder_); }
  fs::path folder_, file_;
};

TEST_F(KtzCfgReplace, ASymlinkStaysAndItsTargetIsReplacedInItsOwnFolder) {
  const fs::path target = folder_ / "elsewhere" / "real.cfg";
  ASSERT_TRUE(writeDisplaySettings(target.string(), kOld));
  fs::create_symlink("../elsewhere/real.cfg", file_);  // relative, as users make them

  ASSERT_TRUE(writeDisplaySettings(file_.string(), kNew));
  EXPECT_TRUE(fs::is_symlink(file_)) << "the link was replaced by a file";
  EXPECT_EQ(fs::read_symlink(file_), "../elsewhere/real.cfg");
  EXPECT_EQ(readBytes(target), bytesOf(kNew));
  EXPECT_EQ(names(folder_ / "game"), std::vector<std::string>{kDisplaySettingsFileName});
  EXPECT_EQ(names(folder_ / "elsewhere"), std::vector<std::string>{"real.cfg"}) << "a temporary file left";

  // A chain of links, and a link whose target does not exist yet: the target is made.
  const fs::path second = folder_ / "game" / "second.cfg";
  fs::create_symlink(file_, second);
  ASSERT_TRUE(writeDisplaySettings(second.string(), kOld));
  EXPECT_EQ(readBytes(target), bytesOf(kOld));
  EXPECT_TRUE(fs::is_symlink(second));
  const fs::path dangling = folder_ / "game" / "dangling.cfg";
  fs::create_symlink(folder_ / "elsewhere" / "new.cfg", dangling);
  ASSERT_TRUE(writeDisplaySettings(dangling.string(), kNew));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(readBytes(folder_ / "elsewhere" / "new.cfg"), bytesOf(kNew));
}

TEST_F(KtzCfgReplace, TheFileKeepsItsMode) {
  for (const unsigned mode : {0600u, 0640u, 0664u, 0604u}) {
    ASSERT_TRUE(writeDisplaySettings(file_.string(), kOld));
    ASSERT_EQ(::chmod(file_.c_str(), mode), 0);
    ASSERT_TRUE(writeDisplaySettings(file_.string(), kNew)) << std::oct << mode;
    EXPECT_EQ(modeOf(file_), mode) << std::oct << mode;
    EXPECT_EQ(readBytes(file_), bytesOf(kNew));
  }
}

TEST_F(KtzCfgReplace, AReadOnlyFileIsLeftAloneAndNothingIsWritten) {
  for (const unsigned mode : {0400u, 0444u, 0000u, 0044u}) {
    fs::remove(file_);
    ASSERT_TRUE(writeDisplaySettings(file_.string(), kOld));
    ASSERT_EQ(::chmod(file_.c_str(), mode), 0);
    std::string reason;
    EXPECT_FALSE(files::replaceFile(file_.string(), bytesOf(kNew), &reason)) << std::oct << mode;
    EXPECT_NE(reason.find("not writable"), std::string::npos) << reason;
    EXPECT_FALSE(writeDisplaySettings(file_.string(), kNew)) << std::oct << mode;
    EXPECT_EQ(modeOf(file_), mode);
    EXPECT_EQ(readBytes(file_), bytesOf(kOld)) << std::oct << mode;
    EXPECT_EQ(names(folder_ / "game"), std::vector<std::string>{kDisplaySettingsFileName});
  }
  // Read-only through a symlink: the target decides.
  const fs::path link = folder_ / "game" / "link.cfg";
  fs::create_symlink(file_, link);
  EXPECT_FALSE(writeDisplaySettings(link.string(), kNew));
  EXPECT_TRUE(fs::is_symlink(link));
}

// Run as another user (nobody): a file of root's that only root may write, in a folder that
// anyone may write (where a rename would go through), is left alone; one that the group of
// others may write is replaced.
TEST_F(KtzCfgReplace, AnotherUsersFileIsReplacedOnlyWhenItsModeLetsUsWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be another user in a child";
  const fs::path game = folder_ / "game";
  ASSERT_EQ(::chmod(game.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  struct Case {
    unsigned mode;
    bool replaced;
  };
  for (const Case c : {Case{0644, false}, Case{0664, false}, Case{0666, true}}) {
    fs::remove(file_);
    ASSERT_TRUE(writeDisplaySettings(file_.string(), kOld));
    ASSERT_EQ(::chmod(file_.c_str(), c.mode), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      const gid_t nogroup = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(65534) != 0) ::_exit(3);
      ::_exit(writeDisplaySettings(file_.string(), kNew) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 3) << "could not become nobody";
    EXPECT_EQ(WEXITSTATUS(status), c.replaced ? 0 : 1) << std::oct << c.mode;
    EXPECT_EQ(readBytes(file_), bytesOf(c.replaced ? kNew : kOld)) << std::oct << c.mode;
    EXPECT_EQ(modeOf(file_), c.mode);
    struct stat info {};
    ASSERT_EQ(::stat(file_.c_str(), &info), 0);
    // A file left alone is root's still; one replaced is the writer's (only root may give files away).
    EXPECT_EQ(info.st_uid, c.replaced ? 65534u : 0u);
    EXPECT_EQ(names(game), std::vector<std::string>{kDisplaySettingsFileName});
  }
}

// Root may replace another user's file that its owner may write; the file stays the owner's.
TEST_F(KtzCfgReplace, RootKeepsTheOwnerOfAFileItReplaces) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give a file away";
  ASSERT_TRUE(writeDisplaySettings(file_.string(), kOld));
  ASSERT_EQ(::chown(file_.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(file_.c_str(), 0600), 0);
  ASSERT_TRUE(writeDisplaySettings(file_.string(), kNew));
  struct stat info {};
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(readBytes(file_), bytesOf(kNew));
}

}  // namespace
}  // namespace lanivox

// What holds when writing or reading KTZ.cfg meets a hostile file system: a failed write says
// so and leaves the old file whole with no temporary file behind; a read takes what it can and
// the defaults for the rest. The file system cases mount a tmpfs of their own and skip where
// the test may not mount (no CAP_SYS_ADMIN). A folder in the file's place and short files are
// covered by the common tests.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/display_settings.h"
#include "tests/faults/ktz_cfg_bytes.h"
#include "tests/support/test_folder.h"

namespace lanivox {
namespace {

namespace fs = std::filesystem;

// Names of everything in `folder` other than `keep`: temporary files left behind.
std::vector<std::string> strays(const fs::path& folder, const std::vector<std::string>& keep) {
  std::vector<std::string> found;
  for (const auto& item : fs::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    if (std::find(keep.begin(), keep.end(), name) == keep.end()) found.push_back(name);
  }
  return found;
}

class KtzCfgFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test_support::makeTestFolder("lanivox-ktz");
    file_ = folder_ / kDisplaySettingsFileName;
  }
  void TearDown() override {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    test_support::removeTestFolder(folder_);
  }
  // A tmpfs of `kib` KiB over the test folder; false when mounting is not allowed here.
  bool mountTmpfs(int kib) {
    const std::string options = "size=" + std::to_string(kib) + "k";
    if (::mount("lanivox-test", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    mounted_ = true;
    return true;
  }
  bool remountReadOnly() {
    return ::mount("lanivox-test", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

  fs::path folder_;
  fs::path file_;
  bool mounted_ = false;
};

TEST_F(KtzCfgFaults, ReadOnlyFileSystemRefusesTheWriteAndKeepsTheOldFile) {
  if (!mountTmpfs(64)) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  ASSERT_TRUE(writeDisplaySettings(file_.string(), kOld));
  ASSERT_TRUE(remountReadOnly()) << std::strerror(errno);

  EXPECT_FALSE(writeDisplaySettings(file_.string(), kNew));
  EXPECT_EQ(readBytes(file_), bytesOf(kOld));
  EXPECT_TRUE(strays(folder_, {kDisplaySettingsFileName}).empty());
  const DisplaySettingsRead read = readDisplaySettings(file_.string(), kToolDefaultSettings);
  EXPECT_TRUE(read.fileOpened);
  EXPECT_EQ(read.settings, kOld);
}

TEST_F(KtzCfgFaults, FullFileSystemRefusesTheWriteAndKeepsTheOldFile) {
  if (!mountTmpfs(16)) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  ASSERT_TRUE(writeDisplaySettings(file_.string(), kOld));
  {
    // Fill every block that is left.
    std::ofstream filler(folder_ / "filler", std::ios::binary);
    const std::vector<char> block(4096, 'x');
    for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  ASSERT_LT(fs::space(folder_).available, 4096u) << "the filler did not fill the file system";

  EXPECT_FALSE(writeDisplaySettings(file_.string(), kNew));
  EXPECT_EQ(readBytes(file_), bytesOf(kOld));
  EXPECT_TRUE(strays(folder_, {kDisplaySettingsFileName, "filler"}).empty());

  // Once there is room again the same write goes through.
  fs::remove(folder_ / "filler");
  EXPECT_TRUE(writeDisplaySettings(file_.string(), kNew));
  EXPECT_EQ(readBytes(file_), bytesOf(kNew));
}

TEST_F(KtzCfgFaults, MebibyteOfGarbageIsReadByItsFirstBytesAndReplacedWhole) {
  std::vector<std::uint8_t> garbage(std::size_t{1} << 20);
  std::mt19937 random(2026);
  for (auto& b : garbage) b = static_cast<std::uint8_t>(random());
  {
    std::ofstream out(file_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(garbage.data()), static_cast<std::streamsize>(garbage.size()));
  }

  const DisplaySettingsRead read = readDisplaySettings(file_.string(), kToolDefaultSettings);
  EXPECT_TRUE(read.fileOpened);
  EXPECT_EQ(read.settings, decodeDisplaySettings(std::span(garbage.data(), 13), kToolDefaultSettings));

  ASSERT_TRUE(writeDisplaySettings(file_.string(), kNew));
  EXPECT_EQ(readBytes(file_), bytesOf(kNew)) << "the new file is exactly 13 bytes, no tail of the old";
  EXPECT_TRUE(strays(folder_, {kDisplaySettingsFileName}).empty());
}

}  // namespace
}  // namespace lanivox

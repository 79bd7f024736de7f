/*
 * Checks the 13-byte display settings format, first in memory and then on disk. Decoding starts
 * from given defaults and replaces a field only when all its bytes are present, so short input
 * yields a mix of both. The file tests each work in their own folder and judge a write by its
 * bytes, by reading it back and by what else the folder then holds.
 */
#include "common/display_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/test_folder.h"

namespace lanivox {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<std::uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class DisplaySettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test_support::makeTestFolder("lanivox-cfg");
  }
  void TearDown() override {
    // One test takes write permission away from the folder; until it is given back, remove_all
    // could not delete what is inside.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }
  fs::path file() const { return folder_ / kDisplaySettingsFileName; }
  fs::path folder_;
};

TEST(DisplaySettingsEncoding, ByteImages) {
  struct Case {
    DisplaySettings settings;
    DisplaySettingsBytes bytes;
  };
  // The flag is at offset 0 and the indices at 1, 5 and 9. Index -1 is stored in two's complement
  // as four FF bytes.
  const Case cases[] = {
      {kToolDefaultSettings, {0x01, 0x02, 0, 0, 0, 0x01, 0, 0, 0, 0x03, 0, 0, 0}},
      {{1, 0, 0, 7}, {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x07, 0, 0, 0}},
      {{0, -1, -1, -1},
       {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      // Only the low byte of the sound flag is stored; integers are little-endian.
      {{0x1FF, 0x01020304, 5, 0x7FFFFFFF},
       {0xFF, 0x04, 0x03, 0x02, 0x01, 0x05, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeDisplaySettings(c.settings), c.bytes);
  }
}

TEST(DisplaySettingsDecoding, EachFullyPresentFieldReplacesItsDefault) {
  const std::vector<std::uint8_t> full{0x00, 0x05, 0, 0, 0, 0x00, 0, 0, 0, 0x07, 0, 0, 0};
  struct Case {
    std::size_t length;
    DisplaySettings expected;
  };
  // Fields end at lengths 1, 5, 9 and 13, so a new value shows up only there; lengths 4, 8 and 12
  // hold three of an index's four bytes and change nothing.
  const Case cases[] = {
      {0, kToolDefaultSettings},
      {1, {0, 2, 1, 3}},
      {4, {0, 2, 1, 3}},  // a partial index keeps its default
      {5, {0, 5, 1, 3}},
      {8, {0, 5, 1, 3}},
      {9, {0, 5, 0, 3}},
      {12, {0, 5, 0, 3}},
      {13, {0, 5, 0, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeDisplaySettings(std::span(full.data(), c.length), kToolDefaultSettings),
              c.expected)
        << "length " << c.length;
  }
}

TEST(DisplaySettingsDecoding, SoundByteTakesItsWholeValue) {
  const std::vector<std::uint8_t> bytes{0xC8};
  // 0xC8 is read as unsigned, giving 200 and not -56, and it is not reduced to 1.
  EXPECT_EQ(decodeDisplaySettings(bytes, kToolDefaultSettings).soundFlag, 200);
}

TEST(DisplaySettingsDecoding, SimulationDefaultsLeaveMissingIndicesOutsideTheTables) {
  const std::vector<std::uint8_t> fiveBytes{0x01, 0x03, 0, 0, 0};
  // The two absent indices stay at -1, which displayModeFor answers with its defaults.
  const DisplaySettings got = decodeDisplaySettings(fiveBytes, kUnsetSettings);
  EXPECT_EQ(got.resolutionIndex, 3);
  EXPECT_EQ(got.bitDepthIndex, -1);
  EXPECT_EQ(got.refreshRateIndex, -1);
}

TEST_F(DisplaySettingsFileTest, MissingFileIsReportedAndKeepsDefaults) {
  const DisplaySettingsRead read = readDisplaySettings(file().string(), kToolDefaultSettings);
  EXPECT_FALSE(read.fileOpened);
  EXPECT_EQ(read.settings, kToolDefaultSettings);
}

TEST_F(DisplaySettingsFileTest, EmptyFileIsNotMissing) {
  putFile(file(), {});
  const DisplaySettingsRead read = readDisplaySettings(file().string(), kToolDefaultSettings);
  // The settings equal those of a missing file, so only fileOpened tells the two cases apart.
  EXPECT_TRUE(read.fileOpened);
  EXPECT_EQ(read.settings, kToolDefaultSettings);
}

TEST_F(DisplaySettingsFileTest, WriteThenReadRoundTrips) {
  const DisplaySettings settings{0, 5, 0, 7};
  ASSERT_TRUE(writeDisplaySettings(file().string(), settings));
  EXPECT_EQ(fileBytes(file()).size(), kDisplaySettingsFileSize);
  const DisplaySettingsRead read = readDisplaySettings(file().string(), kToolDefaultSettings);
  EXPECT_TRUE(read.fileOpened);
  EXPECT_EQ(read.settings, settings);
}

TEST_F(DisplaySettingsFileTest, WriteReplacesLongerFileAndLeavesNoTemporary) {
  // Starting from 1 MiB makes any old bytes left beyond the thirteenth show up in the comparison.
  putFile(file(), std::vector<std::uint8_t>(1 << 20, 0xAB));
  ASSERT_TRUE(writeDisplaySettings(file().string(), kToolDefaultSettings));
  const DisplaySettingsBytes expected = encodeDisplaySettings(kToolDefaultSettings);
  EXPECT_EQ(fileBytes(file()), std::vector<std::uint8_t>(expected.begin(), expected.end()));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(DisplaySettingsFileTest, BareFileNameIsWrittenInTheCurrentFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(folder_);
  const bool written = writeDisplaySettings(kDisplaySettingsFileName, {1, 0, 0, 7});
  // The current folder belongs to the whole process, so it is restored before the assertion, which
  // could otherwise end the test while still inside a folder that TearDown removes.
  fs::current_path(before);
  ASSERT_TRUE(written);
  EXPECT_EQ(fileBytes(file()).size(), kDisplaySettingsFileSize);
}

TEST_F(DisplaySettingsFileTest, FolderInTheWayFailsAndReadsAsEmpty) {
  // A directory holds the settings file's name, so the write must report failure, keep the
  // directory and leave no other entry beside it.
  fs::create_directory(file());
  EXPECT_FALSE(writeDisplaySettings(file().string(), kToolDefaultSettings));
  EXPECT_TRUE(fs::is_directory(file()));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  const DisplaySettingsRead read = readDisplaySettings(file().string(), kUnsetSettings);
  EXPECT_EQ(read.settings, kUnsetSettings);
}

TEST_F(DisplaySettingsFileTest, ReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  putFile(file(), {0x01, 0x03, 0, 0, 0});
  // This replaces the folder's permissions, so no entry can be created or renamed in it. The file
  // itself stays writable: overwriting it in place would still succeed, and the checks below would
  // fail.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(writeDisplaySettings(file().string(), kToolDefaultSettings));
  EXPECT_EQ(fileBytes(file()), (std::vector<std::uint8_t>{0x01, 0x03, 0, 0, 0}));
}

}  // namespace
}  // namespace lanivox

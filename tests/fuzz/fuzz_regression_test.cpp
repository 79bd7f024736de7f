// Every input a fuzz run kept (tests/fuzz/crashes/<target>/) and every real file of the seed
// corpora goes through its parser again: a crash that came back fails here, in every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "tests/fuzz/fuzz_inputs.h"

namespace lanivox::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs every regular file under `folder` (recursively) through `entry`; returns how many.
int replayFolder(const fs::path& folder, void (*entry)(Bytes)) {
  int count = 0;
  if (!fs::exists(folder)) return 0;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file() || item.path().filename().string().front() == '.') continue;
    if (item.path().extension() == ".md") continue;  // licence notes
    // Named before it runs: a crash ends the program before any test result is printed.
    std::cerr << "replaying " << item.path().string() << "\n";
    const std::vector<std::uint8_t> bytes = readAll(item.path());
    entry(Bytes(bytes.data(), bytes.size()));
    ++count;
  }
  return count;
}

const fs::path kCrashes = fs::path(LANIVOX_SOURCE_DIR) / "tests/fuzz/crashes";
const fs::path kData = fs::path(LANIVOX_SOURCE_DIR) / "tests/data";

TEST(FuzzRegression, KeptCrashInputsNoLongerBreakTheirParsers) {
  replayFolder(kCrashes / "ms3d", ms3dInput);
  replayFolder(kCrashes / "bmp", bmpInput);
  replayFolder(kCrashes / "ktz_cfg", ktzCfgInput);
  replayFolder(kCrashes / "replay_script", replayScriptInput);
}

TEST(FuzzRegression, SeedFilesKeepTheParsersPromises) {
  EXPECT_GT(replayFolder(kData / "ms3d", ms3dInput), 0);
  EXPECT_GT(replayFolder(kData / "bmp", bmpInput), 0);
  EXPECT_GT(replayFolder(fs::path(LANIVOX_SOURCE_DIR) / "tests/replay/scripts", replayScriptInput), 0);
}

}  // namespace
}  // namespace lanivox::fuzz

// A folder of one test's own under the system's temporary folder: named by a prefix, the
// test's name and the process (builds tested side by side run the same test at the same time),
// and empty when the test starts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace lanivox::test_support {

// Makes `prefix-TESTNAME-PID` empty (removing what an earlier run left) and returns it.
inline std::filesystem::path makeTestFolder(const std::string& prefix) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
       std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Removes the folder and everything in it; what cannot be removed stays, without an error.
inline void removeTestFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace lanivox::test_support

// A folder of one test's own under the system's temporary folder: named by a prefix, the
// test's name and the process (builds tested side by side run the same test at the same time),
// and empty when the test starts; and small shell programs written into it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// Writes `path` as a /bin/sh script running `body`, with the given mode; returns the path.
inline std::string writeShellScript(const std::filesystem::path& path, const std::string& body,
                                    ::mode_t mode = 0755) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  ::chmod(path.c_str(), mode);
  return path.string();
}

}  // namespace lanivox::test_support

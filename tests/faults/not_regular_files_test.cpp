// Something that is not a regular file where a reader expects one: a FIFO with no writer, a
// device, a socket, a folder. Every reader refuses it at once, as it refuses a missing or damaged
// file, and never waits in open or read: a reader that blocks shows as this suite's timeout.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "common/display_settings.h"
#include "files/regular_file.h"
#include "sim/model/bmp_loader.h"
#include "sim/model/format/ms3d_reader.h"
#include "tests/support/test_folder.h"

namespace lanivox {
namespace {

namespace fs = std::filesystem;

class SpecialFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test_support::makeTestFolder("lanivox-special");
    fifo_ = folder_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo_.c_str(), 0644), 0) << std::strerror(errno);
    socket_ = folder_ / "socket";
    socketFd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(socketFd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  }
  void TearDown() override {
    ::close(socketFd_);
    test_support::removeTestFolder(folder_);
  }
  fs::path folder_, fifo_, socket_;
  int socketFd_ = -1;
};

TEST_F(SpecialFiles, TheFileRoomRefusesEachKindWithoutWaiting) {
  struct Case {
    fs::path path;
    files::ReadFault fault;
    const char* reason;
  };
  const Case cases[] = {
      {fifo_, files::ReadFault::notRegular, "a FIFO, not a regular file"},
      {socket_, files::ReadFault::cannotOpen, "No such device or address"},  // a socket cannot be opened
      {"/dev/zero", files::ReadFault::notRegular, "a character device, not a regular file"},
      {folder_, files::ReadFault::notRegular, "a folder, not a regular file"},
      {folder_ / "missing", files::ReadFault::cannotOpen, "No such file or directory"},
  };
  for (const Case& c : cases) {
    const files::ReadResult whole = files::readRegularFile(c.path.c_str(), 1 << 20);
    EXPECT_EQ(whole.fault, c.fault) << c.path;
    EXPECT_EQ(whole.reason, c.reason) << c.path;
    EXPECT_TRUE(whole.bytes.empty()) << c.path;
    const files::ReadResult prefix = files::readRegularFilePrefix(c.path.c_str(), 13);
    EXPECT_EQ(prefix.fault, c.fault) << c.path;
  }
}

TEST_F(SpecialFiles, AFifoIsAMissingModelADamagedTextureAndAnEmptyConfigurationFile) {
  PlainModel model;
  const Ms3dReadResult ms3d = readMs3dFile(fifo_.c_str(), nullptr, model);
  EXPECT_EQ(ms3d.fault, Ms3dFault::cannotOpen);
  EXPECT_EQ(describe(ms3d), "cannot open the file (a FIFO, not a regular file)");

  std::string whyNot;
  EXPECT_FALSE(loadBmp(fifo_.c_str(), nullptr, &whyNot).has_value());
  EXPECT_EQ(whyNot, "a FIFO, not a regular file");

  // KTZ.cfg: there, but supplies nothing, as a folder in its place does.
  const DisplaySettingsRead read = readDisplaySettings(fifo_.string(), kToolDefaultSettings);
  EXPECT_TRUE(read.fileOpened);
  EXPECT_EQ(read.settings, kToolDefaultSettings);
  // Nor is it replaced by a regular file.
  EXPECT_FALSE(writeDisplaySettings(fifo_.string(), kUnsetSettings));
  EXPECT_TRUE(fs::is_fifo(fifo_));
}

TEST_F(SpecialFiles, ADeviceIsNeverReadFrom) {
  // /dev/zero would give bytes for ever; refused before the first.
  PlainModel model;
  EXPECT_EQ(readMs3dFile("/dev/zero", nullptr, model).fault, Ms3dFault::cannotOpen);
  EXPECT_FALSE(loadBmp("/dev/zero").has_value());
  EXPECT_EQ(readDisplaySettings("/dev/zero", kToolDefaultSettings).settings, kToolDefaultSettings);
}

}  // namespace
}  // namespace lanivox

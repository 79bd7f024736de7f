#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/app/process/child_process.h"
#include "sim/app/process/standard_streams.h"
#include "sim/app/process/stop_signals.h"
#include "tests/support/test_folder.h"

namespace lanivox {
namespace {

namespace fs = std::filesystem;

// The status of a forked child running `body`, which returns its exit code.
template <typename Body>
int inChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

bool isDevNull(int fd) {
  struct stat of {}, null {};
  return fstat(fd, &of) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(of.st_mode) && of.st_rdev == null.st_rdev;
}

TEST(StandardStreams, ClosedOnesAreOpenedOnDevNullAndPipesLandAboveThem) {
  // Which of 0, 1, 2 are closed, as bits.
  for (int closed = 1; closed < 8; ++closed) {
    const int status = inChild([closed] {
      for (int fd = 0; fd < 3; ++fd) {
        if (closed & (1 << fd)) close(fd);
      }
      secureStandardStreams();
      for (int fd = 0; fd < 3; ++fd) {
        if ((closed & (1 << fd)) && !isDevNull(fd)) return 10 + fd;
        if (fcntl(fd, F_GETFD) < 0) return 20 + fd;
      }
      if (fcntl(STDIN_FILENO, F_GETFL) & O_ACCMODE) return 30;  // stdin is read-only
      int ends[2];
      if (pipe(ends) != 0 || ends[0] < 3 || ends[1] < 3) return 40;
      // A write with no reader is an error, not the end of the process.
      close(ends[0]);
      const char byte = 0;
      if (write(ends[1], &byte, 1) != -1 || errno != EPIPE) return 50;
      return 0;
    });
    EXPECT_TRUE(WIFEXITED(status)) << "closed " << closed << ": status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "closed " << closed;
  }
}

TEST(StandardStreams, OpenOnesAreLeftAlone) {
  const int status = inChild([] {
    const int null = open("/dev/null", O_WRONLY);
    int ends[2];
    if (pipe(ends) != 0 || dup2(ends[1], STDERR_FILENO) < 0) return 1;
    secureStandardStreams();
    struct stat err {}, pipeEnd {};
    fstat(STDERR_FILENO, &err);
    fstat(ends[1], &pipeEnd);
    return null >= 0 && err.st_ino == pipeEnd.st_ino && S_ISFIFO(err.st_mode) ? 0 : 2;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

class TiedChildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::makeTestFolder("lanivox-tied");
    // Orphans come to us, so that we can see how they ended.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string script(const std::string& body) { return test_support::writeShellScript(dir_ / "program", body); }

  // How `pid` (a child or an orphan come to us) ended; fails the test when it has not within 10 s.
  static int endOf(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
      if (waitpid(pid, &status, WNOHANG) == pid) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "process " << pid << " still runs";
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return status;
  }

  static pid_t readPid(int fd) {
    pid_t pid = 0;
    return read(fd, &pid, sizeof pid) == static_cast<ssize_t>(sizeof pid) ? pid : -1;
  }

  fs::path dir_;
};

TEST_F(TiedChildTest, AProgramEndsWhenItsParentIsKilled) {
  const std::string program = script("exec sleep 600");
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const pid_t parent = fork();
  if (parent == 0) {
    const pid_t child = startTiedProgram(program.c_str());
    [[maybe_unused]] const ssize_t n = write(ends[1], &child, sizeof child);
    pause();
    _exit(0);
  }
  const pid_t child = readPid(ends[0]);
  ASSERT_GT(child, 0);
  kill(parent, SIGKILL);
  EXPECT_EQ(WTERMSIG(endOf(parent)), SIGKILL);
  const int status = endOf(child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST_F(TiedChildTest, AProgramThatCannotStartIsReported) {
  EXPECT_EQ(startTiedProgram((dir_ / "absent").string().c_str()), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(startTiedProgram(dir_.string().c_str()), -1);  // a folder
}

TEST_F(TiedChildTest, AForkedChildAndWhatItForksEndWithTheParent) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const pid_t parent = fork();
  if (parent == 0) {
    // The tied child keeps only descriptors 0 to 2: it reports on its standard output.
    dup2(ends[1], STDOUT_FILENO);
    if (forkTiedChild() == 0) {
      if (fcntl(ends[1], F_GETFD) != -1) _exit(1);  // closed in the child
      const pid_t grandchild = fork();
      if (grandchild == 0) {
        pause();
        _exit(0);
      }
      const pid_t both[2] = {getpid(), grandchild};
      [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, both, sizeof both);
      pause();
      _exit(0);
    }
    pause();
    _exit(0);
  }
  close(ends[1]);
  pid_t both[2] = {0, 0};
  ASSERT_EQ(read(ends[0], both, sizeof both), static_cast<ssize_t>(sizeof both));
  kill(parent, SIGKILL);
  endOf(parent);
  for (const pid_t pid : both) {
    // Killed by the kernel; or, had its parent gone before the tie was made, ended by itself.
    const int status = endOf(pid);
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 127))
        << pid << ": status " << status;
  }
}

TEST(StopSignals, AStopEndsTheWaitAndTheChild) {
  // In a process of its own: the signals and the stop stay with the process that took them.
  EXPECT_EXIT(
      {
        installStopSignals();
        if (stopRequested()) std::exit(1);
        const pid_t child = fork();
        if (child == 0) {
          kill(getppid(), SIGTERM);
          pause();
          _exit(0);
        }
        int status = 0;
        if (waitForChildOrStop(child, status) != ChildEnd::kStopped) std::exit(2);
        if (!stopRequested()) std::exit(3);
        // Killed and reaped already.
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) std::exit(4);
        if (waitpid(child, &status, WNOHANG) != -1 || errno != ECHILD) std::exit(5);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(StopSignals, AnIgnoredSignalStaysIgnored) {
  EXPECT_EXIT(
      {
        signal(SIGINT, SIG_IGN);
        installStopSignals();
        raise(SIGINT);
        if (stopRequested()) std::exit(1);
        raise(SIGTERM);
        std::exit(stopRequested() ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lanivox

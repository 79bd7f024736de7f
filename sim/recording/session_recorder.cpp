/*
 * Records a session through two threads that meet at one queue. The ticking thread folds quiet
 * ticks into a count and pushes commands; the writer thread turns them into text and writes it to
 * the descriptor. A file has to be opened first, since start and push do nothing without one.
 * Three atomics carry the rest: a full queue is reported to the writer, a stop request ends its
 * loop after a last drain, and a failed write is seen by finish once the thread is joined.
 */
#include "sim/recording/session_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "sim/script/script_writer.h"

namespace lanivox {
namespace {

// How often the writer looks for commands and writes what it has.
constexpr auto kWritePeriod = std::chrono::milliseconds(5);

}  // namespace

// Covers a recorder dropped without finish: destroying a joinable std::thread would end the
// program. The descriptor is closed after the join because the writer uses it until then.
SessionRecorder::~SessionRecorder() {
  if (writer_.joinable()) {
    stopping_.store(true, std::memory_order_release);
    writer_.join();
  }
  if (fd_ >= 0) ::close(fd_);
}

bool SessionRecorder::open(const std::string& path, std::string& error) {
  // Not blocking: a FIFO with no reader is refused at once instead of waiting for one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "not a regular file";
    ::close(fd);
    return false;
  }
  if (::ftruncate(fd, 0) != 0) {
    error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  path_ = path;
  return true;
}

void SessionRecorder::start(const std::string& header) {
  if (fd_ < 0 || writer_.joinable()) return;
  writer_ = std::thread([this, header] {
    std::string first = header;
    // A failed header ends the thread, yet it stays joinable, so finish still joins it and returns
    // false.
    if (!writeOut(first)) return;
    writerLoop();
  });
}

void SessionRecorder::push(const replay::Command& command) {
  if (overflowed_ || fd_ < 0) return;
  if (!queue_->push(command)) {
    // Once one command is dropped, later ones are dropped too, so the recording has no gap in the
    // middle.
    overflowed_ = true;
    lost_.store(true, std::memory_order_release);
  }
}

void SessionRecorder::add(const replay::Command& command) { push(command); }

void SessionRecorder::flushIdle() {
  if (idle_ > 0) push(replay::Tick{idle_});
  idle_ = 0;
}

// The current tick is counted after its events, so it is written after them: three quiet ticks,
// then one taking a press, give tick 3, the press, and a pending count of 1.
void SessionRecorder::tick(std::span<const TickInput> events) {
  if (!events.empty()) {
    flushIdle();
    for (const TickInput& e : events) {
      switch (e.kind) {
        case TickInput::Kind::kPress: push(replay::Press{e.value}); break;
        case TickInput::Kind::kRelease: push(replay::Release{e.value}); break;
        case TickInput::Kind::kMouse: push(replay::Mouse{e.value}); break;
        case TickInput::Kind::kClickLeft: push(replay::Click{true}); break;
        case TickInput::Kind::kClickRight: push(replay::Click{false}); break;
      }
    }
  }
  if (++idle_ == kLongestTickRun) flushIdle();
}

bool SessionRecorder::finish(std::uint64_t hash) {
  if (!writer_.joinable()) return false;
  flushIdle();
  push(replay::Verify{hash});
  // Set after the last pushes, so a writer that sees the flag also sees what they queued.
  stopping_.store(true, std::memory_order_release);
  writer_.join();
  return !failed_.load() && !lost_.load();
}

void SessionRecorder::fail(const std::string& what) {
  if (failed_.exchange(true)) return;
  std::fprintf(messages_, "lanesim: --record %s: %s; the recording stops here and play goes on\n", path_.c_str(),
               what.c_str());
  std::fflush(messages_);
}

bool SessionRecorder::writeOut(std::string& buffer) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::write(fd_, buffer.data() + done, buffer.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int error = n < 0 ? errno : ENOSPC;
    // Only whole lines stay: a line cut by the failure is taken off the end again.
    const std::size_t lastLine = buffer.rfind('\n', done == 0 ? 0 : done - 1);
    // If seven bytes of a first line and two of the next got out, done is 9, the search from index
    // 8 finds the newline at 6, and keep is 7. A cut inside the first line keeps none of this
    // buffer.
    const std::size_t keep = (done == 0 || lastLine == std::string::npos) ? 0 : lastLine + 1;
    if (::ftruncate(fd_, static_cast<off_t>(written_ + keep)) == 0) written_ += keep;
    fail("cannot write: " + std::string(std::strerror(error)));
    buffer.clear();
    return false;
  }
  written_ += done;
  buffer.clear();
  return true;
}

void SessionRecorder::writerLoop() {
  std::string buffer;
  for (;;) {
    // Read before the last look at the queue: everything pushed before the stop is seen.
    const bool stop = stopping_.load(std::memory_order_acquire);
    while (const auto command = queue_->pop()) {
      buffer += replay::formatCommand(*command);
      buffer += '\n';
    }
    if (!buffer.empty() && !writeOut(buffer)) return;
    if (lost_.load(std::memory_order_acquire)) {
      fail("the writer fell behind the ticks");
      return;
    }
    if (stop) return;
    std::this_thread::sleep_for(kWritePeriod);
  }
}

}  // namespace lanivox

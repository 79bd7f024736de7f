/*
 * Feeds a stream reader from a file descriptor through one fixed buffer. Failures to open or read
 * are kept in error_ rather than thrown, and underflow then reports end of file, so a reader must
 * look at error() once the input ends.
 */
#include "tools/replay/script_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lanivox::replay {

ScriptSource::ScriptSource() : fd_(STDIN_FILENO) {
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) error_ = std::strerror(EISDIR);
  setg(buffer_, buffer_, buffer_);
}

ScriptSource::ScriptSource(const std::string& path) {
  setg(buffer_, buffer_, buffer_);
  // Without O_NONBLOCK, opening a FIFO waits here until something opens it for writing.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    return;
  }
  owned_ = true;
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    error_ = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    // A read-only open succeeds on a folder, so it has to be caught here, before the first read.
    error_ = std::strerror(EISDIR);
  }
}

ScriptSource::~ScriptSource() {
  if (owned_) ::close(fd_);
}

ScriptSource::int_type ScriptSource::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!error_.empty() || fd_ < 0) return traits_type::eof();
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
    if (got > 0) {
      setg(buffer_, buffer_, buffer_ + got);
      return traits_type::to_int_type(*gptr());
    }
    if (got == 0) return traits_type::eof();
    if (errno == EINTR) continue;
    error_ = std::strerror(errno);
    return traits_type::eof();
  }
}

}  // namespace lanivox::replay

#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace lanivox::files {
namespace {

namespace fs = std::filesystem;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

std::string systemReason(int error) { return std::strerror(error); }

ReadResult readFrom(const char* path, std::size_t limit, bool longerIsFault) {
  ReadResult result;
  Descriptor fd(openRegularFile(path, result.fault, result.reason));
  if (fd.get() < 0) return result;
  std::uint8_t chunk[65536];
  for (;;) {
    // With a limit of N, asking for one byte more tells a file of N bytes from a longer one.
    const std::size_t wanted = std::min(sizeof chunk, limit + (longerIsFault ? 1 : 0) - result.bytes.size());
    if (wanted == 0) break;
    const ssize_t got = ::read(fd.get(), chunk, wanted);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.fault = ReadFault::readError;
      result.reason = systemReason(errno);
      return result;
    }
    if (got == 0) break;
    if (result.bytes.size() + static_cast<std::size_t>(got) > limit) {
      result.fault = ReadFault::tooLarge;
      result.reason = "larger than " + std::to_string(limit) + " bytes";
      result.bytes.clear();
      return result;
    }
    result.bytes.insert(result.bytes.end(), chunk, chunk + got);
  }
  return result;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// New files get the usual 0666 less the process's umask, as a plain fopen would give them.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool inGroup(gid_t group) {
  if (group == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  for (int i = 0; i < got; ++i)
    if (groups[static_cast<std::size_t>(i)] == group) return true;
  return false;
}

// The write bit that applies to the effective user, as the kernel picks it for anyone but root.
// Root, whom the kernel lets write anything, still leaves alone a file that nobody may write.
bool modeLetsMeWrite(const struct stat& info) {
  if (::geteuid() == 0) return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) != 0;
  if (inGroup(info.st_gid)) return (info.st_mode & S_IWGRP) != 0;
  return (info.st_mode & S_IWOTH) != 0;
}

// Follows `path` through symlinks to the file they finally name (which need not exist).
bool finalTarget(const fs::path& path, fs::path& target, std::string& reason) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    if (error || !fs::is_symlink(status)) return true;
    const fs::path link = fs::read_symlink(target, error);
    if (error) {
      reason = error.message();
      return false;
    }
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  reason = systemReason(ELOOP);
  return false;
}

bool fail(std::string* out, std::string reason) {
  if (out) *out = std::move(reason);
  return false;
}

}  // namespace

const char* describeFileType(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return "a regular file";
    case S_IFDIR: return "a folder";
    case S_IFIFO: return "a FIFO";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFSOCK: return "a socket";
    case S_IFLNK: return "a symlink";
    default: return "not a regular file";
  }
}

int openRegularFile(const char* path, ReadFault& fault, std::string& reason) {
  if (path == nullptr) {
    fault = ReadFault::cannotOpen;
    reason = "no file name";
    return -1;
  }
  // O_NONBLOCK: opening a FIFO with no writer, or a device, must not wait.
  Descriptor fd(::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    fault = ReadFault::cannotOpen;
    reason = systemReason(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    fault = ReadFault::cannotOpen;
    reason = systemReason(errno);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    fault = ReadFault::notRegular;
    reason = std::string(describeFileType(info.st_mode)) + ", not a regular file";
    return -1;
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  fault = ReadFault::none;
  reason.clear();
  return fd.release();
}

ReadResult readRegularFile(const char* path, std::size_t maxSize) { return readFrom(path, maxSize, true); }

ReadResult readRegularFilePrefix(const char* path, std::size_t count) { return readFrom(path, count, false); }

bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* reason) {
  fs::path target;
  std::string why;
  if (!finalTarget(fs::path(path), target, why)) return fail(reason, path + ": " + why);

  mode_t mode = newFileMode();
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return fail(reason, target.string() + ": " + systemReason(errno));
  if (exists) {
    if (!S_ISREG(info.st_mode))
      return fail(reason, target.string() + ": " + describeFileType(info.st_mode) + ", not a regular file");
    if (!modeLetsMeWrite(info)) return fail(reason, target.string() + ": not writable (read-only)");
    mode = info.st_mode & 07777;
  }

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string pattern = (folder / (target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return fail(reason, folder.string() + ": " + systemReason(errno));
  // The new file belongs to whom the old one did, where we may say so (root, or a group we are in).
  if (exists && (info.st_uid != ::geteuid() || info.st_gid != ::getegid())) {
    if (::fchown(fd, info.st_uid, info.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), info.st_gid);
  }
  bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(name.data(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(name.data());
    return fail(reason, target.string() + ": " + systemReason(error));
  }
  // The rename itself lasts once the folder is on disk too.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace lanivox::files

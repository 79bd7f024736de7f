// Reading and replacing files that must be regular files, whatever the user put in their place.
//
// Opening never blocks: a FIFO, a device or a socket under the expected name is refused after a
// non-blocking open and a look at what was opened, before a single byte is read. Replacing is all
// or nothing and respects the file it replaces: through a symlink it updates the link's target,
// the new file keeps the old one's mode, and a file its user may not write is left alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lanivox::files {

enum class ReadFault {
  none,
  cannotOpen,  // missing, or the open failed (the reason says why)
  notRegular,  // a folder, FIFO, device or socket
  tooLarge,    // more bytes than the reader allows
  readError,   // the read itself failed
};

struct ReadResult {
  ReadFault fault = ReadFault::none;
  std::vector<std::uint8_t> bytes;  // what was read; on a read error, the bytes before it
  std::string reason;               // for people: "No such file or directory", "a FIFO, not a regular file"

  explicit operator bool() const { return fault == ReadFault::none; }
};

// Opens `path` for reading, without blocking, and refuses anything but a regular file. Returns
// the descriptor (close-on-exec, blocking from here on), or -1 with `fault` and `reason` set.
int openRegularFile(const char* path, ReadFault& fault, std::string& reason);

// The whole file, refused when it holds more than `maxSize` bytes.
ReadResult readRegularFile(const char* path, std::size_t maxSize);

// At most the first `count` bytes of the file; a longer file is no fault.
ReadResult readRegularFilePrefix(const char* path, std::size_t count);

// "a FIFO", "a folder", … for the file type bits of a mode.
const char* describeFileType(unsigned mode);

// Replaces the file at `path` with `bytes`, all or nothing: a reader sees the old file or the new
// one, never a torn one. When `path` is a symlink, its final target is replaced and the link
// stays. The bytes go to a temporary file in the target's folder, which takes the old file's mode
// (a new file gets 0666 less the umask) and is renamed over the target. Refused, with nothing
// written, when the existing file is not a regular file or its mode does not let the effective
// user write it (the owner's, group's or others' write bit, whichever applies; root, whom the
// kernel lets write anything, when no write bit is set at all, so a read-only file stays
// read-only). The new file keeps the old one's owner and group where the user may give them
// (root; a group the user is in). Returns false with `reason` set on any failure; any old file
// is then as it was and no temporary file is left.
bool replaceFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string* reason = nullptr);

}  // namespace lanivox::files

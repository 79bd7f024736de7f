#include "common/display_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace lanivox {
namespace {

void putInt32(std::uint8_t* out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t getInt32(const std::uint8_t* in) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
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

}  // namespace

DisplaySettingsBytes encodeDisplaySettings(const DisplaySettings& settings) {
  DisplaySettingsBytes bytes{};
  bytes[0] = static_cast<std::uint8_t>(settings.soundFlag & 0xFF);
  putInt32(&bytes[1], settings.resolutionIndex);
  putInt32(&bytes[5], settings.bitDepthIndex);
  putInt32(&bytes[9], settings.refreshRateIndex);
  return bytes;
}

DisplaySettings decodeDisplaySettings(std::span<const std::uint8_t> bytes,
                                      const DisplaySettings& defaults) {
  DisplaySettings settings = defaults;
  if (bytes.size() >= 1) settings.soundFlag = bytes[0];
  if (bytes.size() >= 5) settings.resolutionIndex = getInt32(&bytes[1]);
  if (bytes.size() >= 9) settings.bitDepthIndex = getInt32(&bytes[5]);
  if (bytes.size() >= 13) settings.refreshRateIndex = getInt32(&bytes[9]);
  return settings;
}

DisplaySettingsRead readDisplaySettings(const std::string& path, const DisplaySettings& defaults) {
  DisplaySettingsRead result;
  result.settings = defaults;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return result;
  result.fileOpened = true;
  std::array<std::uint8_t, kDisplaySettingsFileSize> buffer{};
  // A read error (a folder of that name, say) counts as a short file.
  const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
  std::fclose(file);
  result.settings = decodeDisplaySettings(std::span(buffer.data(), got), defaults);
  return result;
}

bool writeDisplaySettings(const std::string& path, const DisplaySettings& settings) {
  const std::filesystem::path target(path);
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string temporary = (folder / (target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');

  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  const DisplaySettingsBytes bytes = encodeDisplaySettings(settings);
  bool ok = ::fchmod(fd, newFileMode()) == 0 && writeAll(fd, bytes.data(), bytes.size()) &&
            ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(name.data(), target.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  return ok;
}

}  // namespace lanivox

// The display configuration file "KTZ.cfg": its record, reader and writer.
//
// Layout, exactly 13 bytes, little-endian, no header and no padding:
//   offset 0  u8   soundFlag
//   offset 1  i32  resolutionIndex
//   offset 5  i32  bitDepthIndex
//   offset 9  i32  refreshRateIndex
// An index of -1 means that no choice of its group was selected.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lanivox {

inline constexpr const char* kDisplaySettingsFileName = "KTZ.cfg";
inline constexpr std::size_t kDisplaySettingsFileSize = 13;

struct DisplaySettings {
  std::int32_t soundFlag = 0;  // only the low byte is stored
  std::int32_t resolutionIndex = -1;
  std::int32_t bitDepthIndex = -1;
  std::int32_t refreshRateIndex = -1;

  friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

// What the configuration tool starts from before it reads the file:
// sound on, 1024x768, 32 bits, 75 Hz.
inline constexpr DisplaySettings kToolDefaultSettings{1, 2, 1, 3};

// What the simulation starts from: every index outside the tables, so that a field a short
// file does not supply maps to the built-in default of its value.
inline constexpr DisplaySettings kUnsetSettings{0, -1, -1, -1};

using DisplaySettingsBytes = std::array<std::uint8_t, kDisplaySettingsFileSize>;

DisplaySettingsBytes encodeDisplaySettings(const DisplaySettings& settings);

// Starts from `defaults` and lets each field that `bytes` holds in full replace its default;
// the one-byte sound flag takes the byte's value, 0 to 255. Bytes past the 13th are ignored.
DisplaySettings decodeDisplaySettings(std::span<const std::uint8_t> bytes,
                                      const DisplaySettings& defaults);

struct DisplaySettingsRead {
  bool fileOpened = false;  // false: there is no such file (or it cannot be opened)
  DisplaySettings settings;
};

// Reads the file at `path` over `defaults`. A file that opens but cannot be read, or is short,
// still counts as opened; it supplies what it can. So does something that is not a regular file
// (a folder, a FIFO, a device): it is refused without blocking and supplies nothing.
DisplaySettingsRead readDisplaySettings(const std::string& path, const DisplaySettings& defaults);

// Replaces the file at `path` with the 13 bytes of `settings`, all or nothing: the bytes go to a
// temporary file in the same folder, which is then renamed over `path`. A reader sees either the
// old file or the new one, never a torn one. Through a symlink the link's target is replaced
// (its temporary file in the target's folder); the new file keeps the old one's mode. Returns
// false, leaving any old file as it was, when the file cannot be written, including when the
// old file is not a regular file or its mode does not let the user write it (for root: when it
// has no write bit at all).
bool writeDisplaySettings(const std::string& path, const DisplaySettings& settings);

}  // namespace lanivox

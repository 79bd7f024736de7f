/*
 * Converts the settings to and from their fixed byte record and moves that record to and from
 * disk. Reading lays the bytes found over the caller's defaults, so the result is usable even when
 * the file is missing or short.
 */
#include "common/display_settings.h"

#include "files/regular_file.h"

namespace lanivox {
namespace {

void putInt32(std::uint8_t* out, std::int32_t value) {
  // Shifting an unsigned copy fixes the byte order whatever the machine's own: 2 is written as 02
  // 00 00 00, and -1 as four FF bytes.
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t getInt32(const std::uint8_t* in) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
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
  // Each threshold is the offset just past its field, so a partly present field is never read.
  // With 7 bytes the sound flag and resolution are taken, and the bit depth and refresh rate keep
  // their defaults.
  if (bytes.size() >= 1) settings.soundFlag = bytes[0];
  if (bytes.size() >= 5) settings.resolutionIndex = getInt32(&bytes[1]);
  if (bytes.size() >= 9) settings.bitDepthIndex = getInt32(&bytes[5]);
  if (bytes.size() >= 13) settings.refreshRateIndex = getInt32(&bytes[9]);
  return settings;
}

DisplaySettingsRead readDisplaySettings(const std::string& path, const DisplaySettings& defaults) {
  DisplaySettingsRead result;
  result.settings = defaults;
  const files::ReadResult read = files::readRegularFilePrefix(path.c_str(), kDisplaySettingsFileSize);
  // Only this fault leaves fileOpened false, which is how a caller tells an absent file from a
  // damaged one.
  if (read.fault == files::ReadFault::cannotOpen) return result;
  result.fileOpened = true;
  // Something that is not a regular file (a folder, a FIFO) and a read error count as a short
  // file: the file is there, damaged.
  result.settings = decodeDisplaySettings(read.bytes, defaults);
  return result;
}

bool writeDisplaySettings(const std::string& path, const DisplaySettings& settings) {
  const DisplaySettingsBytes bytes = encodeDisplaySettings(settings);
  return files::replaceFile(path, bytes);
}

}  // namespace lanivox

// Little-endian reads from a byte buffer that can never run past its end.
//
// Every read checks the bytes that remain first; a read that does not fit fails and leaves
// the cursor where it was, so callers check sizes before they allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace lanivox {

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t offset() const { return offset_; }
  std::size_t left() const { return bytes_.size() - offset_; }
  bool fits(std::size_t count) const { return count <= left(); }

  // The next `count` bytes, or an empty span (cursor unmoved) when fewer remain.
  std::span<const std::uint8_t> take(std::size_t count) {
    if (!fits(count)) return {};
    std::span<const std::uint8_t> part = bytes_.subspan(offset_, count);
    offset_ += count;
    return part;
  }

  bool skip(std::size_t count) { return take(count).size() == count; }

  bool readU16(std::uint16_t& value) {
    std::span<const std::uint8_t> b = take(2);
    if (b.size() != 2) return false;
    value = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

// Decoders for fields inside a record whose size has already been checked.
inline std::uint16_t u16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

inline std::int32_t i32At(const std::uint8_t* p) {
  std::uint32_t u = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                    (std::uint32_t(p[3]) << 24);
  return static_cast<std::int32_t>(u);
}

inline float f32At(const std::uint8_t* p) {
  std::uint32_t u = static_cast<std::uint32_t>(i32At(p));
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

}  // namespace lanivox

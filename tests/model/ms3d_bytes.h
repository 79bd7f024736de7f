// Hand-laid MS3D bytes for reader tests, written from the file layout independently of our
// writer, so that a layout mistake shared by reader and writer still shows.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace lanivox::test {

class Ms3dBytes {
 public:
  void u8(std::uint8_t v) { bytes.push_back(v); }
  void u16(std::uint16_t v) { u8(v & 0xFF), u8(v >> 8); }
  void i32(std::int32_t v) {
    for (int k = 0; k < 4; ++k) u8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
  }
  void f32(float f) {
    std::int32_t v;
    std::memcpy(&v, &f, 4);
    i32(v);
  }
  void raw(const std::string& s, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) u8(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
  }
  void header(std::int32_t version = 4) {
    raw("MS3D000000", 10);
    i32(version);
  }
  void vertex(float x, float y, float z, std::int8_t bone) {
    u8(0);
    f32(x), f32(y), f32(z);
    u8(static_cast<std::uint8_t>(bone));
    u8(1);
  }
  // Corner normals (c, c+1, c+2 per corner k as c + 10k), s = s0 + k, t = t0 + k.
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, float normalBase = 0.0f, float s0 = 0.0f,
                float t0 = 0.0f) {
    u16(0);
    u16(a), u16(b), u16(c);
    for (int k = 0; k < 3; ++k) f32(normalBase + 10.0f * k), f32(normalBase + 10.0f * k + 1), f32(normalBase + 10.0f * k + 2);
    for (int k = 0; k < 3; ++k) f32(s0 + float(k));
    for (int k = 0; k < 3; ++k) f32(t0 + float(k));
    u8(1), u8(0);
  }
  void group(const std::vector<std::uint16_t>& triangles, std::uint8_t materialByte) {
    u8(0);
    raw("group", 32);
    u16(static_cast<std::uint16_t>(triangles.size()));
    for (std::uint16_t t : triangles) u16(t);
    u8(materialByte);
  }
  // Colours: ambient = base + 0..3, diffuse = base + 10.., specular + 20.., emissive + 30..;
  // shininess base + 40. `texture` is laid as raw bytes into the 128-byte field.
  void material(float base, const std::string& texture) {
    raw("material", 32);
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) f32(base + 10.0f * c + float(k));
    f32(base + 40.0f);
    f32(1.0f);
    u8(0);
    raw(texture, 128);
    raw("alpha.bmp", 128);
  }

  std::vector<std::uint8_t> bytes;
};

}  // namespace lanivox::test

// The MS3D writer: the same layout the reader takes apart, plus the empty animation header
// that version-4 files carry after the materials.
#include "sim/model/format/ms3d_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "sim/model/format/ms3d_format.h"

namespace lanivox {
namespace {

class ByteSink {
 public:
  void u8(std::uint8_t v) { bytes.push_back(v); }
  void u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v & 0xFF));
    u8(static_cast<std::uint8_t>(v >> 8));
  }
  void i32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) u8(static_cast<std::uint8_t>(u >> (8 * k)));
  }
  void f32(float v) {
    std::int32_t u;
    std::memcpy(&u, &v, sizeof u);
    i32(u);
  }
  // A fixed-size text field, zero-filled, always with a terminator.
  void text(const std::string& s, std::size_t size) {
    std::size_t n = std::min(s.size(), size - 1);
    bytes.insert(bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    bytes.insert(bytes.end(), size - n, 0);
  }

  std::vector<std::uint8_t> bytes;
};

std::string nameOr(const std::vector<std::string>& names, std::size_t i, const char* prefix) {
  return i < names.size() ? names[i] : prefix + std::to_string(i);
}

}  // namespace

std::vector<std::uint8_t> encodeMs3d(const Model& model, const Ms3dWriteOptions& options) {
  ByteSink out;
  for (char c : ms3d::kIdentifier) out.u8(static_cast<std::uint8_t>(c));
  out.i32(options.version);

  // Reference counts and the group of each triangle are redundant in the file, but other
  // tools expect them filled in.
  std::vector<int> references(model.vertices.size(), 0);
  for (const Triangle& t : model.triangles)
    for (std::int32_t v : t.vertexIndices) ++references[static_cast<std::size_t>(v)];
  std::vector<std::uint8_t> groupOf(model.triangles.size(), 0);
  for (std::size_t g = 0; g < model.meshes.size(); ++g)
    for (std::int32_t t : model.meshes[g].triangleIndices) groupOf[static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(g);

  out.u16(static_cast<std::uint16_t>(model.vertices.size()));
  for (std::size_t i = 0; i < model.vertices.size(); ++i) {
    const Vertex& v = model.vertices[i];
    out.u8(0);
    for (float p : v.position) out.f32(p);
    out.u8(static_cast<std::uint8_t>(v.boneId));
    out.u8(static_cast<std::uint8_t>(std::min(references[i], 255)));
  }

  out.u16(static_cast<std::uint16_t>(model.triangles.size()));
  for (std::size_t i = 0; i < model.triangles.size(); ++i) {
    const Triangle& t = model.triangles[i];
    out.u16(0);
    for (std::int32_t v : t.vertexIndices) out.u16(static_cast<std::uint16_t>(v));
    for (const auto& n : t.vertexNormals)
      for (float c : n) out.f32(c);
    for (float s : t.s) out.f32(s);
    for (float tv : t.t) out.f32(1.0f - tv);
    out.u8(1);  // one smoothing group: the normals are given per corner anyway
    out.u8(groupOf[i]);
  }

  out.u16(static_cast<std::uint16_t>(model.meshes.size()));
  for (std::size_t g = 0; g < model.meshes.size(); ++g) {
    const Mesh& mesh = model.meshes[g];
    out.u8(0);
    out.text(nameOr(options.groupNames, g, "group"), ms3d::kNameSize);
    out.u16(static_cast<std::uint16_t>(mesh.triangleIndices.size()));
    for (std::int32_t t : mesh.triangleIndices) out.u16(static_cast<std::uint16_t>(t));
    out.u8(static_cast<std::uint8_t>(static_cast<std::int8_t>(mesh.materialIndex)));
  }

  out.u16(static_cast<std::uint16_t>(model.materials.size()));
  for (std::size_t i = 0; i < model.materials.size(); ++i) {
    const Material& m = model.materials[i];
    out.text(nameOr(options.materialNames, i, "material"), ms3d::kNameSize);
    for (const auto* colour : {&m.ambient, &m.diffuse, &m.specular, &m.emissive})
      for (float c : *colour) out.f32(c);
    out.f32(m.shininess);
    out.f32(1.0f);  // transparency: opaque
    out.u8(0);      // mode
    out.text(m.textureFile, ms3d::kTextureNameSize);
    out.text("", ms3d::kTextureNameSize);  // no alpha map
  }

  // Animation header with no joints: frames per second, current time, frame count, joints.
  out.f32(24.0f);
  out.f32(0.0f);
  out.i32(1);
  out.u16(0);
  return std::move(out.bytes);
}

bool writeMs3dFile(const std::string& path, const Model& model, const Ms3dWriteOptions& options) {
  std::vector<std::uint8_t> bytes = encodeMs3d(model, options);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

}  // namespace lanivox

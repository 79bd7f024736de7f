// The MS3D reader: every count is checked against the bytes that remain before anything is
// allocated, and every index against the count it refers to.
#include "sim/model/format/ms3d_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "files/regular_file.h"
#include "sim/model/format/byte_cursor.h"
#include "sim/model/format/ms3d_format.h"

namespace lanivox {
namespace {

// A fault found before the version is decoded leaves it at 0.
Ms3dReadResult fail(Ms3dFault fault, std::size_t offset, std::int32_t version = 0) {
  return {fault, offset, version, {}};
}

// Reads at fixed offsets with no bounds check, so `r` must point at a whole record; parseMs3d
// makes sure of that before calling this or the two readers below.
void readVertex(const std::uint8_t* r, Vertex& v) {
  for (int k = 0; k < 3; ++k) v.position[k] = f32At(r + ms3d::kVertexPosition + 4 * k);
  v.boneId = static_cast<std::int8_t>(r[ms3d::kVertexBoneId]);
}

void readTriangle(const std::uint8_t* r, Triangle& t) {
  for (int c = 0; c < 3; ++c) {
    t.vertexIndices[c] = u16At(r + ms3d::kTriangleIndices + 2 * c);
    // Normals are stored corner by corner, 12 bytes each: corner 2, component 1 is at 8 + 24 + 4 =
    // 36.
    for (int k = 0; k < 3; ++k) t.vertexNormals[c][k] = f32At(r + ms3d::kTriangleNormals + 12 * c + 4 * k);
    t.s[c] = f32At(r + ms3d::kTriangleS + 4 * c);
    t.t[c] = 1.0f - f32At(r + ms3d::kTriangleT + 4 * c);
  }
}

void readMaterial(const std::uint8_t* r, const char* textureOverride, Material& m) {
  // The order must match the file's, since the position in this table picks the offset: emissive,
  // the fourth, starts at 32 + 48 = 80 and ends at 96, where shininess begins.
  std::array<float, 4>* colours[] = {&m.ambient, &m.diffuse, &m.specular, &m.emissive};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 4; ++k) (*colours[c])[k] = f32At(r + ms3d::kMaterialColours + 16 * c + 4 * k);
  m.shininess = f32At(r + ms3d::kMaterialShininess);
  // Only a null pointer means no override; an empty string still replaces the file's name.
  if (textureOverride) {
    m.textureFile = textureOverride;
  } else {
    // A name that fills all 128 bytes without a terminator is cut there.
    const char* name = reinterpret_cast<const char*>(r + ms3d::kMaterialTexture);
    // The search is bounded because the field need not hold a terminator.
    const void* nul = std::memchr(name, '\0', ms3d::kTextureNameSize);
    std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - name) : ms3d::kTextureNameSize;
    m.textureFile.assign(name, length);
  }
}

}  // namespace

Ms3dReadResult parseMs3d(std::span<const std::uint8_t> bytes, const char* textureOverride, Model& model) {
  ByteCursor in(bytes);

  std::span<const std::uint8_t> header = in.take(ms3d::kHeaderSize);
  // The requested size is not zero, so an empty span can only mean that fewer than 14 bytes were
  // there.
  if (header.empty()) {
    // Tell a wrong identifier from a short file when the bytes that are there already differ.
    std::size_t n = std::min(bytes.size(), sizeof ms3d::kIdentifier);
    // A file holding just "MS3" is reported as truncated, one holding "BM" as a bad identifier,
    // and an empty one as truncated.
    if (n > 0 && std::memcmp(bytes.data(), ms3d::kIdentifier, n) != 0) return fail(Ms3dFault::badIdentifier, 0);
    return fail(Ms3dFault::truncatedHeader, 0);
  }
  if (std::memcmp(header.data(), ms3d::kIdentifier, sizeof ms3d::kIdentifier) != 0)
    return fail(Ms3dFault::badIdentifier, 0);
  const std::int32_t version = i32At(header.data() + sizeof ms3d::kIdentifier);
  if (version < ms3d::kMinVersion || version > ms3d::kMaxVersion) return fail(Ms3dFault::badVersion, sizeof ms3d::kIdentifier, version);

  // The parse fills a fresh model; `model` is only replaced once every check has passed.
  PlainModel out;

  std::uint16_t count = 0;
  std::size_t at = in.offset();
  // The count is read first, so `fits` measures what follows it, while `at` still points at the
  // count. A file that ends right after its header therefore fails at offset 14. A count of 0 is
  // accepted and gives an empty array.
  if (!in.readU16(count) || !in.fits(count * ms3d::kVertexSize))
    return fail(Ms3dFault::truncatedVertices, at, version);
  out.vertices.resize(count);
  // The whole block was checked above, so `take` cannot come back empty here and its pointer is
  // valid.
  for (Vertex& v : out.vertices) readVertex(in.take(ms3d::kVertexSize).data(), v);

  at = in.offset();
  if (!in.readU16(count) || !in.fits(count * ms3d::kTriangleSize))
    return fail(Ms3dFault::truncatedTriangles, at, version);
  out.triangles.resize(count);
  for (Triangle& t : out.triangles) {
    // `at` moves on to the record itself, so a bad index is reported at its own two bytes: for
    // corner 2, that is 6 bytes into the triangle.
    at = in.offset();
    readTriangle(in.take(ms3d::kTriangleSize).data(), t);
    for (int c = 0; c < 3; ++c)
      if (t.vertexIndices[c] >= out.vertexCount())
        return fail(Ms3dFault::vertexIndexOutOfRange, at + ms3d::kTriangleIndices + 2 * c, version);
  }

  // Groups have their own lengths, so each is checked as it comes; an oversized count simply
  // runs out of bytes before it runs out of memory (every group takes at least 36 bytes).
  at = in.offset();
  if (!in.readU16(count) || !in.fits(count * ms3d::kGroupFixedSize))
    return fail(Ms3dFault::truncatedGroups, at, version);
  out.meshes.resize(count);
  // The material count comes after the groups, so the indices cannot be checked yet. Keeping the
  // highest one and where it was first seen is enough to test them all later.
  std::size_t firstMaterialIndexAt = 0;
  std::int32_t highestMaterialIndex = -1;
  for (Mesh& mesh : out.meshes) {
    at = in.offset();
    std::uint16_t n = 0;
    // Steps over the flags and name, then asks for the indices and the material byte after them in
    // one check: 3 triangles need 2 * 3 + 1 = 7 bytes.
    if (!in.skip(1 + ms3d::kNameSize) || !in.readU16(n) || !in.fits(std::size_t{2} * n + 1))
      return fail(Ms3dFault::truncatedGroups, at, version);
    mesh.triangleIndices.resize(n);
    for (std::int32_t& index : mesh.triangleIndices) {
      std::uint16_t value = 0;
      at = in.offset();
      // The result can be ignored because the check above already covered these bytes.
      in.readU16(value);
      if (value >= out.triangleCount()) return fail(Ms3dFault::triangleIndexOutOfRange, at, version);
      index = value;
    }
    // The byte is signed: 0xFF becomes -1, and anything from 0x80 up counts as no material, so a
    // group can name material 127 at most.
    mesh.materialIndex = static_cast<std::int8_t>(in.take(1)[0]);
    // The strict comparison keeps the first group that uses the highest index, and negative values
    // never get past the starting -1.
    if (mesh.materialIndex > highestMaterialIndex) {
      highestMaterialIndex = mesh.materialIndex;
      // The cursor has already passed the byte, hence the step back by one.
      firstMaterialIndexAt = in.offset() - 1;
    }
  }

  at = in.offset();
  if (!in.readU16(count) || !in.fits(count * ms3d::kMaterialSize))
    return fail(Ms3dFault::truncatedMaterials, at, version);
  // With no materials, a group naming material 0 fails here (0 >= 0), while groups that all hold
  // negative indices pass.
  if (highestMaterialIndex >= count) return fail(Ms3dFault::materialIndexOutOfRange, firstMaterialIndexAt, version);
  out.materials.resize(count);
  for (Material& m : out.materials) readMaterial(in.take(ms3d::kMaterialSize).data(), textureOverride, m);

  // No check or return lies between these moves, so `model` never ends up with arrays from two
  // files.
  model.meshes = std::move(out.meshes);
  model.materials = std::move(out.materials);
  model.triangles = std::move(out.triangles);
  model.vertices = std::move(out.vertices);
  // On success the offset is the end of the material block, which may lie before the end of the
  // file.
  return {Ms3dFault::none, in.offset(), version, {}};
}

Ms3dReadResult readMs3dFile(const char* fileName, const char* textureOverride, Model& model) {
  // Never blocks: a FIFO or device under the name is refused before anything is read.
  files::ReadResult read = files::readRegularFile(fileName, kMaxMs3dFileSize);
  // Read failures are translated into this reader's own faults, with the file layer's reason kept
  // as the detail; parseMs3d itself leaves the detail empty.
  if (!read) {
    Ms3dReadResult result;
    switch (read.fault) {
      case files::ReadFault::tooLarge: result.fault = Ms3dFault::fileTooLarge; break;
      case files::ReadFault::readError:
        result.fault = Ms3dFault::shortRead;
        // The number of bytes that arrived before the error serves as the offset.
        result.offset = read.bytes.size();
        break;
      default: result.fault = Ms3dFault::cannotOpen; break;
    }
    result.detail = std::move(read.reason);
    return result;
  }
  return parseMs3d(read.bytes, textureOverride, model);
}

// Appends the version, the detail and the offset in that order, each only where it applies:
// version 5 gives "version is not 3 or 4 (5) at offset 10".
std::string describe(const Ms3dReadResult& result) {
  const char* what = "loaded";
  switch (result.fault) {
    case Ms3dFault::none: break;
    case Ms3dFault::cannotOpen: what = "cannot open the file"; break;
    case Ms3dFault::fileTooLarge: what = "file is too large"; break;
    case Ms3dFault::shortRead: what = "short read"; break;
    case Ms3dFault::truncatedHeader: what = "header runs past the end of the file"; break;
    case Ms3dFault::badIdentifier: what = "identifier is not MS3D000000"; break;
    case Ms3dFault::badVersion: what = "version is not 3 or 4"; break;
    case Ms3dFault::truncatedVertices: what = "vertex block runs past the end of the file"; break;
    case Ms3dFault::truncatedTriangles: what = "triangle block runs past the end of the file"; break;
    case Ms3dFault::vertexIndexOutOfRange: what = "triangle names a vertex beyond the vertex count"; break;
    case Ms3dFault::truncatedGroups: what = "group block runs past the end of the file"; break;
    case Ms3dFault::triangleIndexOutOfRange: what = "group names a triangle beyond the triangle count"; break;
    case Ms3dFault::truncatedMaterials: what = "material block runs past the end of the file"; break;
    case Ms3dFault::materialIndexOutOfRange: what = "group names a material beyond the material count"; break;
  }
  std::string line = what;
  if (result.fault == Ms3dFault::badVersion) line += " (" + std::to_string(result.version) + ")";
  if (!result.detail.empty()) line += " (" + result.detail + ")";
  // For these two faults no position in the file was examined and the offset is just its default
  // 0, so printing it would mislead.
  if (result.fault != Ms3dFault::none && result.fault != Ms3dFault::cannotOpen && result.fault != Ms3dFault::fileTooLarge)
    line += " at offset " + std::to_string(result.offset);
  return line;
}

}  // namespace lanivox

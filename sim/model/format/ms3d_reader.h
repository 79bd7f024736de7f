// Reads MS3D files into a Model, refusing any file whose counts or indices do not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "sim/model/format/model.h"

namespace lanivox {

// Which check refused a file. Every fault is found before the model is touched.
enum class Ms3dFault {
  none,
  cannotOpen,         // missing, not a regular file (never waited on), or not readable
  fileTooLarge,       // larger than kMaxMs3dFileSize
  shortRead,          // reading failed after `offset` bytes
  truncatedHeader,
  badIdentifier,      // the first ten bytes are not "MS3D000000"
  badVersion,         // not 3 or 4
  truncatedVertices,  // the vertex block runs past the end
  truncatedTriangles,
  vertexIndexOutOfRange,  // a triangle names a vertex at or above the vertex count
  truncatedGroups,
  triangleIndexOutOfRange,  // a group names a triangle at or above the triangle count
  truncatedMaterials,
  materialIndexOutOfRange,  // a group names a material at or above the material count
};

struct Ms3dReadResult {
  Ms3dFault fault = Ms3dFault::none;
  std::size_t offset = 0;    // where the failed check looked (file offset)
  std::int32_t version = 0;  // once the header was read
  std::string detail;        // why the file could not be opened or read, for people

  explicit operator bool() const { return fault == Ms3dFault::none; }
};

// Generous for any real model (65535 triangles take 4.6 MB) and keeps a damaged length from
// turning into a huge allocation.
inline constexpr std::size_t kMaxMs3dFileSize = std::size_t{256} << 20;

// Parses a whole MS3D file held in memory. On success `model` is replaced by the file's
// contents (textures not yet uploaded: every `texture` is 0); on failure it is left untouched.
// With `textureOverride`, every material gets it as its texture file.
Ms3dReadResult parseMs3d(std::span<const std::uint8_t> bytes, const char* textureOverride, Model& model);

// Reads the file in one go and parses it as parseMs3d does.
Ms3dReadResult readMs3dFile(const char* fileName, const char* textureOverride, Model& model);

// One line for people: "vertex block runs past the end of the file at offset 14".
std::string describe(const Ms3dReadResult& result);

}  // namespace lanivox

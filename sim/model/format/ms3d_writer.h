// Writes a Model as an MS3D file that the reader (and MilkShape-compatible tools) can load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/model/format/model.h"

namespace lanivox {

// Group and material names are optional; missing ones become "group<i>" / "material<i>".
// t is written back as 1 - t, the inverse of what the reader stores. Texture names longer
// than 127 bytes are cut so that the field keeps its terminator. Counts and indices must fit
// in u16 (and material indices in i8); the caller's model is trusted.
struct Ms3dWriteOptions {
  std::int32_t version = 4;
  std::vector<std::string> groupNames;
  std::vector<std::string> materialNames;
};

std::vector<std::uint8_t> encodeMs3d(const Model& model, const Ms3dWriteOptions& options = {});

bool writeMs3dFile(const std::string& path, const Model& model, const Ms3dWriteOptions& options = {});

}  // namespace lanivox

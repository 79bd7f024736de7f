// The model class the program loads its nine objects with: an MS3D file plus its textures.
#pragma once

#include "sim/model/format/model.h"
#include "sim/model/format/ms3d_reader.h"

namespace lanivox {

class Ms3dModel : public Model {
 public:
  // Reads the file (refusing damaged ones, see readMs3dFile), then uploads the textures,
  // which stay 0 while no GL context is current.
  bool load(const char* fileName, const char* textureOverride = nullptr) override;
};

}  // namespace lanivox

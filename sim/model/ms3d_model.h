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

  // What the reader said about the last load: which check refused the file and where.
  const Ms3dReadResult& lastLoad() const { return lastLoad_; }

 private:
  Ms3dReadResult lastLoad_;
};

}  // namespace lanivox

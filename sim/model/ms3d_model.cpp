// Ms3dModel::load: the reader, then the texture pass.
#include "sim/model/ms3d_model.h"

namespace lanivox {

bool Ms3dModel::load(const char* fileName, const char* textureOverride) {
  lastLoad_ = readMs3dFile(fileName, textureOverride, *this);
  if (!lastLoad_) return false;
  uploadTextures();
  return true;
}

}  // namespace lanivox

// Ms3dModel::load: the reader, then the texture pass.
#include "sim/model/ms3d_model.h"

namespace lanivox {

bool Ms3dModel::load(const char* fileName, const char* textureOverride) {
  if (!readMs3dFile(fileName, textureOverride, *this)) return false;
  uploadTextures();
  return true;
}

}  // namespace lanivox

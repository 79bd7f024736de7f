#include "sim/model/format/ms3d_reader.h"
#include "tests/fuzz/fuzz_inputs.h"

namespace lanivox::fuzz {

// An accepted model must be one the drawing can index without a check of its own.
void ms3dInput(Bytes bytes) {
  PlainModel model;
  if (!parseMs3d(bytes, nullptr, model)) {
    if (model.vertexCount() + model.triangleCount() + model.meshCount() + model.materialCount() != 0) {
      broken("a refused file changed the model");
    }
    return;
  }
  for (const Triangle& t : model.triangles) {
    for (std::int32_t v : t.vertexIndices) {
      if (v < 0 || v >= model.vertexCount()) broken("vertex index out of range");
    }
  }
  for (const Mesh& mesh : model.meshes) {
    if (mesh.materialIndex >= model.materialCount()) broken("material index out of range");
    for (std::int32_t t : mesh.triangleIndices) {
      if (t < 0 || t >= model.triangleCount()) broken("triangle index out of range");
    }
  }
}

}  // namespace lanivox::fuzz

// Builds a Model triangle by triangle, with per-corner normals and texture coordinates.
#pragma once

#include <array>
#include <map>
#include <string>

#include "sim/model/format/model.h"

namespace lanivox::modelgen {

using Vec3 = std::array<float, 3>;

struct Corner {
  Vec3 position;
  Vec3 normal;
  float s = 0.0f;
  float t = 0.0f;  // GL convention: 0 is the bottom row of the image
};

class ModelBuilder {
 public:
  // Adds a material and returns its index.
  int addMaterial(const Material& material);
  // Starts a new group (mesh); the triangles that follow go into it.
  void beginGroup(int materialIndex);
  // Adds a triangle; its winding is turned to face where the corner normals point, so that
  // back-face culling never hides the outside of a shape.
  void addTriangle(const Corner& a, const Corner& b, const Corner& c);
  // Two triangles a-b-c and a-c-d.
  void addQuad(const Corner& a, const Corner& b, const Corner& c, const Corner& d);

  PlainModel model;

 private:
  std::int32_t vertexFor(const Vec3& position);
  std::map<Vec3, std::int32_t> vertexIndex_;
};

Material colourMaterial(float r, float g, float b, const std::string& textureFile = "");

}  // namespace lanivox::modelgen

// ModelBuilder: shares vertices by position (MS3D keeps normals per corner, not per vertex).
#include "tools/modelgen/model_builder.h"

#include <stdexcept>

namespace lanivox::modelgen {
namespace {

Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

// The count is read after the push, so the result is the new material's own index: 0 for the
// first. beginGroup takes such an index.
int ModelBuilder::addMaterial(const Material& material) {
  model.materials.push_back(material);
  return model.materialCount() - 1;
}

void ModelBuilder::beginGroup(int materialIndex) {
  Mesh mesh;
  mesh.materialIndex = materialIndex;
  model.meshes.push_back(std::move(mesh));
}

std::int32_t ModelBuilder::vertexFor(const Vec3& position) {
  // The count before the push is the index the new vertex will get, so map and list stay in step.
  // Positions match by exact float value, so corners that differ by rounding stay separate
  // vertices.
  auto [it, added] = vertexIndex_.try_emplace(position, model.vertexCount());
  if (added) {
    if (model.vertexCount() >= 65535) throw std::length_error("more vertices than MS3D can index");
    Vertex v;
    v.boneId = -1;  // no skeleton
    v.position = position;
    model.vertices.push_back(v);
  }
  return it->second;
}

void ModelBuilder::addTriangle(const Corner& a, const Corner& b, const Corner& c) {
  const Vec3 face = cross(sub(b.position, a.position), sub(c.position, a.position));
  // A zero cross product has no facing to test. Leaving here, before vertexFor runs, also means
  // the dropped triangle adds no vertices.
  if (dot(face, face) == 0.0f) return;  // degenerate: a pole of a lathe
  const Vec3 normalSum = {a.normal[0] + b.normal[0] + c.normal[0], a.normal[1] + b.normal[1] + c.normal[1],
                          a.normal[2] + b.normal[2] + c.normal[2]};
  const Corner* corners[3] = {&a, &b, &c};
  // Swapping two corners reverses the winding, and each keeps its own normal and texture
  // coordinates. With a (0,0,0), b (1,0,0), c (0,0,1) the face is (0,-1,0); normals pointing up
  // sum to (0,3,0), the dot product is -3, and b and c trade places.
  if (dot(face, normalSum) < 0.0f) std::swap(corners[1], corners[2]);

  if (model.meshes.empty()) throw std::logic_error("addTriangle before beginGroup");
  Triangle t;
  for (int k = 0; k < 3; ++k) {
    t.vertexIndices[k] = vertexFor(corners[k]->position);
    t.vertexNormals[k] = corners[k]->normal;
    t.s[k] = corners[k]->s;
    t.t[k] = corners[k]->t;
  }
  model.triangles.push_back(t);
  model.meshes.back().triangleIndices.push_back(model.triangleCount() - 1);
}

// The corners must run in order around the quad, since a-c is the shared diagonal. Each half is
// tested for zero area and winding on its own, so a quad with two equal neighbouring corners still
// yields one triangle.
void ModelBuilder::addQuad(const Corner& a, const Corner& b, const Corner& c, const Corner& d) {
  addTriangle(a, b, c);
  addTriangle(a, c, d);
}

Material colourMaterial(float r, float g, float b, const std::string& textureFile) {
  Material m;
  m.ambient = {r * 0.6f, g * 0.6f, b * 0.6f, 1.0f};
  m.diffuse = {r, g, b, 1.0f};
  m.specular = {0.0f, 0.0f, 0.0f, 1.0f};
  m.emissive = {0.0f, 0.0f, 0.0f, 1.0f};
  m.shininess = 0.0f;
  m.textureFile = textureFile;
  return m;
}

}  // namespace lanivox::modelgen

// The in-memory triangle model that every visible object is drawn from.
//
// The reader fills the arrays once with their final sizes and the values the drawing needs
// (indices widened to i32, t already flipped); nothing changes them afterwards except the
// `texture` of each material.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lanivox {

struct Vertex {
  std::int8_t boneId = 0;  // kept from the file, not used by any drawing
  std::array<float, 3> position{};
};

struct Triangle {
  std::array<std::array<float, 3>, 3> vertexNormals{};  // one normal per corner
  std::array<float, 3> s{};
  std::array<float, 3> t{};  // 1 - the file's value, so images stored bottom-up map upright
  std::array<std::int32_t, 3> vertexIndices{};
};

struct Mesh {
  std::int32_t materialIndex = -1;  // negative: drawn untextured with the current material
  std::vector<std::int32_t> triangleIndices;

  std::int32_t triangleCount() const { return static_cast<std::int32_t>(triangleIndices.size()); }
};

struct Material {
  std::array<float, 4> ambient{};
  std::array<float, 4> diffuse{};
  std::array<float, 4> specular{};
  std::array<float, 4> emissive{};
  float shininess = 0.0f;
  std::uint32_t texture = 0;  // GL texture name; 0 = none
  std::string textureFile;    // relative to the data folder; may be empty
};

// A model owns its arrays; its GL textures are never deleted (they live as long as the program).
class Model {
 public:
  Model() = default;
  Model(const Model&) = default;
  Model(Model&&) = default;
  Model& operator=(const Model&) = default;
  Model& operator=(Model&&) = default;
  virtual ~Model();

  // Fills the model from `fileName`; every material gets `textureOverride` as its texture file
  // when one is given. True when the whole model was read; a failed load leaves it untouched.
  virtual bool load(const char* fileName, const char* textureOverride = nullptr) = 0;

  // Drawing, in sim/model (needs GL): every mesh at the current modelview matrix.
  void render();
  // The same with additive blending; GL_BLEND is off afterwards whatever it was before.
  void renderAdditive();
  // Sets each material's `texture` from its `textureFile`; with no GL context current, 0.
  void uploadTextures();

  std::int32_t meshCount() const { return static_cast<std::int32_t>(meshes.size()); }
  std::int32_t materialCount() const { return static_cast<std::int32_t>(materials.size()); }
  std::int32_t triangleCount() const { return static_cast<std::int32_t>(triangles.size()); }
  std::int32_t vertexCount() const { return static_cast<std::int32_t>(vertices.size()); }

  std::vector<Mesh> meshes;
  std::vector<Material> materials;
  std::vector<Triangle> triangles;
  std::vector<Vertex> vertices;

 private:
  void drawMeshes();
};

// A model filled by hand or by a parser; loading it from a file is not supported.
class PlainModel : public Model {
 public:
  bool load(const char*, const char*) override { return false; }
};

}  // namespace lanivox

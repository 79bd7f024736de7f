// Writer and reader together: what the writer puts down, the reader gets back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "sim/model/format/ms3d_reader.h"
#include "sim/model/format/ms3d_writer.h"

namespace lanivox {
namespace {

// The counts are compared first, and fatally, because the loops below index b with a's sizes. A
// failure returns from this function only, not from the calling test.
void expectSameModel(const Model& a, const Model& b) {
  ASSERT_EQ(a.vertexCount(), b.vertexCount());
  ASSERT_EQ(a.triangleCount(), b.triangleCount());
  ASSERT_EQ(a.meshCount(), b.meshCount());
  ASSERT_EQ(a.materialCount(), b.materialCount());
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    EXPECT_EQ(a.vertices[i].position, b.vertices[i].position) << "vertex " << i;
    EXPECT_EQ(a.vertices[i].boneId, b.vertices[i].boneId) << "vertex " << i;
  }
  for (std::size_t i = 0; i < a.triangles.size(); ++i) {
    EXPECT_EQ(a.triangles[i].vertexIndices, b.triangles[i].vertexIndices) << "triangle " << i;
    EXPECT_EQ(a.triangles[i].vertexNormals, b.triangles[i].vertexNormals) << "triangle " << i;
    EXPECT_EQ(a.triangles[i].s, b.triangles[i].s) << "triangle " << i;
    // The file holds t flipped, so a round trip computes 1 - (1 - t), which may round. All other
    // floats are copied and must match exactly.
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(a.triangles[i].t[k], b.triangles[i].t[k]) << "triangle " << i;
  }
  for (std::size_t i = 0; i < a.meshes.size(); ++i) {
    EXPECT_EQ(a.meshes[i].materialIndex, b.meshes[i].materialIndex);
    EXPECT_EQ(a.meshes[i].triangleIndices, b.meshes[i].triangleIndices);
  }
  for (std::size_t i = 0; i < a.materials.size(); ++i) {
    EXPECT_EQ(a.materials[i].ambient, b.materials[i].ambient);
    EXPECT_EQ(a.materials[i].diffuse, b.materials[i].diffuse);
    EXPECT_EQ(a.materials[i].specular, b.materials[i].specular);
    EXPECT_EQ(a.materials[i].emissive, b.materials[i].emissive);
    EXPECT_EQ(a.materials[i].shininess, b.materials[i].shininess);
    EXPECT_EQ(a.materials[i].textureFile, b.materials[i].textureFile);
  }
}

// Builds a model that satisfies the reader's checks, so that a refusal after encoding points at
// the writer or reader and not at the data.
PlainModel randomModel(std::mt19937& random) {
  std::uniform_real_distribution<float> value(-50.0f, 50.0f);
  PlainModel m;
  m.vertices.resize(40);
  for (Vertex& v : m.vertices) {
    v.position = {value(random), value(random), value(random)};
    // The remainder 0 to 255 less 128 covers the whole signed byte, -128 to 127, including
    // negative bone ids.
    v.boneId = static_cast<std::int8_t>(int(random() % 256) - 128);
  }
  m.triangles.resize(60);
  for (Triangle& t : m.triangles)
    for (int k = 0; k < 3; ++k) {
      // Must stay below the 40 vertices made above, or the reader would refuse the file.
      t.vertexIndices[k] = std::int32_t(random() % 40);
      t.vertexNormals[k] = {value(random), value(random), value(random)};
      t.s[k] = value(random);
      // Gives 1, 0.5 and 0, which flip to 0, 0.5 and 1 without rounding.
      t.t[k] = 1.0f - 0.5f * float(k);
    }
  m.materials.resize(3);
  for (std::size_t i = 0; i < m.materials.size(); ++i) {
    Material& mat = m.materials[i];
    mat.ambient = {value(random), 0.5f, 0.25f, 1.0f};
    mat.emissive = {0.0f, value(random), 0.0f, 1.0f};
    mat.shininess = value(random);
    // The middle material has no texture name, so the empty string takes the round trip as well.
    mat.textureFile = i == 1 ? "" : "tex" + std::to_string(i) + ".bmp";
  }
  for (int g = 0; g < 4; ++g) {
    Mesh mesh;
    // Groups 0 to 2 use the material of the same number; group 3 has none and tests that -1
    // survives the single byte.
    mesh.materialIndex = g == 3 ? -1 : g;
    // Deals the triangles out in turn, so each belongs to exactly one group: group 1 gets 1, 5, up
    // to 57, which makes 15 of the 60.
    for (int t = g; t < 60; t += 4) mesh.triangleIndices.push_back(t);
    m.meshes.push_back(mesh);
  }
  return m;
}

TEST(Ms3dWriter, RoundTripsEveryFieldTheReaderKeeps) {
  // One generator serves both rounds, so version 4 is tried on a different model from version 3.
  std::mt19937 random(7);
  for (std::int32_t version : {3, 4}) {
    const PlainModel original = randomModel(random);
    PlainModel back;
    Ms3dWriteOptions options;
    options.version = version;
    Ms3dReadResult r = parseMs3d(encodeMs3d(original, options), nullptr, back);
    ASSERT_TRUE(r) << describe(r);
    EXPECT_EQ(r.version, version);
    expectSameModel(original, back);
  }
}

TEST(Ms3dWriter, RewritesARealFileFaithfully) {
  std::ifstream in(std::string(LANIVOX_TEST_DATA_DIR) + "/ms3d/Model.ms3d", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  PlainModel original;
  ASSERT_TRUE(parseMs3d(bytes, nullptr, original));
  // Models are compared, not bytes: the reader stops after the materials, so whatever followed
  // them in the source file never reaches the writer.
  PlainModel back;
  ASSERT_TRUE(parseMs3d(encodeMs3d(original), nullptr, back));
  expectSameModel(original, back);
}

TEST(Ms3dWriter, KeepsATerminatorInLongTextureNames) {
  PlainModel m;
  m.materials.resize(1);
  m.materials[0].textureFile = std::string(200, 'n');
  PlainModel back;
  ASSERT_TRUE(parseMs3d(encodeMs3d(m), nullptr, back));
  // The field has 128 bytes and the writer keeps the last for the terminator, so 200 characters
  // are cut to 127. The reader itself would accept a name that fills all 128.
  EXPECT_EQ(back.materials[0].textureFile, std::string(127, 'n'));
}

}  // namespace
}  // namespace lanivox

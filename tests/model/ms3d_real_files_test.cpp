// The reader on MS3D files made by other tools, whole and damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "sim/model/format/ms3d_reader.h"

namespace lanivox {
namespace {

// Returns the raw bytes; a stream buffer iterator, unlike a formatted one, does not skip
// whitespace. A file that cannot be opened gives an empty vector, so the count test asserts that
// the result is not empty.
std::vector<std::uint8_t> fileBytes(const std::string& name) {
  std::ifstream in(std::string(LANIVOX_TEST_DATA_DIR) + "/ms3d/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What one file must give. For a refused file the four counts are 0, because the model passed in
// stays empty, and the last two fields are not looked at.
struct RealFile {
  const char* name;
  Ms3dFault fault;
  std::int32_t vertices, triangles, groups, materials;
  std::int32_t firstMaterialIndex;
  // An empty string differs from nullptr: it stands for a first material that names no texture.
  const char* firstTexture;  // nullptr: no material
};

// Counts as the files' own headers give them (see tests/data/ms3d/SOURCES.md).
const RealFile kRealFiles[] = {
    {"Box.ms3d", Ms3dFault::none, 8, 12, 2, 0, -1, nullptr},
    {"InvalidMaterialIndex.ms3d", Ms3dFault::materialIndexOutOfRange, 0, 0, 0, 0, 0, nullptr},
    {"Model.ms3d", Ms3dFault::none, 40, 76, 1, 2, 0, "data/Wood.bmp"},
    {"twospheres.ms3d", Ms3dFault::none, 124, 240, 2, 0, -1, nullptr},
    {"twospheres_withmats.ms3d", Ms3dFault::none, 124, 240, 2, 2, 1, ""},
    {"run.ms3d", Ms3dFault::none, 563, 676, 2, 2, 0, "DM_Base.bmp"},
    {"Chair.ms3d", Ms3dFault::none, 612, 1052, 11, 1, 0, "Chair.tga"},
    {"jeep1.ms3d", Ms3dFault::none, 1190, 2032, 7, 1, 0, ".\\jeep1.jpg"},
    {"dwarf.ms3d", Ms3dFault::none, 859, 1664, 1, 1, 0, ".\\dwarf.png"},
    {"Wuson.ms3d", Ms3dFault::none, 2117, 3732, 1, 0, -1, nullptr},
    {"LScene.ms3d", Ms3dFault::none, 2672, 5184, 8, 0, -1, nullptr},
    {"Woman4.ms3d", Ms3dFault::none, 1789, 3450, 10, 2, 1, "Woman4-Remap-texture.tga"},
};

// What any accepted model must satisfy, so the drawing can index without checks.
void expectIndicesInRange(const Model& m, const std::string& what) {
  // A failed ASSERT returns from this function only; the calling test carries on with its next
  // file.
  for (const Triangle& t : m.triangles)
    for (std::int32_t v : t.vertexIndices) ASSERT_TRUE(v >= 0 && v < m.vertexCount()) << what;
  for (const Mesh& mesh : m.meshes) {
    // There is no lower bound, because a negative index is how a group says it has no material.
    ASSERT_LT(mesh.materialIndex, m.materialCount()) << what;
    for (std::int32_t t : mesh.triangleIndices) ASSERT_TRUE(t >= 0 && t < m.triangleCount()) << what;
  }
}

TEST(Ms3dRealFiles, EachLoadsWithItsCountsOrIsRefusedForItsFault) {
  for (const RealFile& f : kRealFiles) {
    const std::vector<std::uint8_t> bytes = fileBytes(f.name);
    ASSERT_FALSE(bytes.empty()) << f.name;
    PlainModel m;
    Ms3dReadResult r = parseMs3d(bytes, nullptr, m);
    EXPECT_EQ(r.fault, f.fault) << f.name << ": " << describe(r);
    // The version is checked for the refused file too: its fault lies in a group, well after the
    // header has been read.
    EXPECT_EQ(r.version, 4) << f.name;
    EXPECT_EQ(m.vertexCount(), f.vertices) << f.name;
    EXPECT_EQ(m.triangleCount(), f.triangles) << f.name;
    EXPECT_EQ(m.meshCount(), f.groups) << f.name;
    EXPECT_EQ(m.materialCount(), f.materials) << f.name;
    // A refused model has no meshes, so meshes[0] below would be out of bounds.
    if (!r) continue;
    EXPECT_LT(r.offset, bytes.size()) << f.name << ": every one carries animation data after the materials";
    EXPECT_EQ(m.meshes[0].materialIndex, f.firstMaterialIndex) << f.name;
    if (f.firstTexture) {
      EXPECT_EQ(m.materials[0].textureFile, f.firstTexture) << f.name;
    }
    expectIndicesInRange(m, f.name);
  }
}

// Empty parts must survive loading: dropping the empty group would renumber the one that holds all
// 12 triangles, and dropping the untextured material would shift material indices.
TEST(Ms3dRealFiles, BoxKeepsItsEmptyGroupAndModelItsUntexturedMaterial) {
  PlainModel box;
  ASSERT_TRUE(parseMs3d(fileBytes("Box.ms3d"), nullptr, box));
  EXPECT_EQ(box.meshes[0].triangleCount(), 0) << "its first group, Box02, is empty";
  EXPECT_EQ(box.meshes[1].triangleCount(), 12);

  PlainModel model;
  ASSERT_TRUE(parseMs3d(fileBytes("Model.ms3d"), nullptr, model));
  EXPECT_EQ(model.materials[1].textureFile, "");
}

// Truncated and bit-flipped copies: each is refused or yields a model the drawing can index;
// run under AddressSanitizer this also shows that no read leaves the buffer.
TEST(Ms3dRealFiles, DamagedCopiesNeverBreakTheReader) {
  // The fixed seed makes a failure repeatable with the same standard library; how the distribution
  // turns raw numbers into lengths is left to the library.
  std::mt19937 random(20240611);
  for (const RealFile& f : kRealFiles) {
    const std::vector<std::uint8_t> whole = fileBytes(f.name);
    PlainModel reference;
    // For an accepted file this is the end of the materials; for the refused one it is the place
    // of the fault.
    const std::size_t parsedEnd = parseMs3d(whole, nullptr, reference).offset;
    // At least the 14 header bytes are covered, which also keeps span - 1 from wrapping round.
    const std::size_t span = std::max<std::size_t>(parsedEnd, 14);

    for (int i = 0; i < 150; ++i) {
      // At most span - 1 bytes are kept, so something the reader needs is missing from each cut
      // and success would be an error.
      const std::size_t length = std::uniform_int_distribution<std::size_t>(0, span - 1)(random);
      // An exact-size buffer, so that ASan sees any read past the cut.
      std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
      PlainModel m;
      Ms3dReadResult r = parseMs3d(cut, nullptr, m);
      EXPECT_FALSE(r) << f.name << " cut at " << length << " of a block that ends at " << parsedEnd;
    }
    for (int i = 0; i < 150; ++i) {
      // Animation data is left out of the copy, so the flips land in bytes the reader parses and a
      // count that grew soon meets the end of the buffer.
      std::vector<std::uint8_t> flipped(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(span));
      // Eight single-bit flips, placed independently; two on the same bit cancel out.
      for (int k = 0; k < 8; ++k)
        flipped[std::uniform_int_distribution<std::size_t>(0, span - 1)(random)] ^= std::uint8_t(1u << (random() % 8));
      PlainModel m;
      // Both outcomes are allowed, since a flip in a coordinate does no structural harm. Only an
      // accepted model has to keep its indices in range.
      if (parseMs3d(flipped, nullptr, m)) expectIndicesInRange(m, f.name);
    }
  }
}

}  // namespace
}  // namespace lanivox

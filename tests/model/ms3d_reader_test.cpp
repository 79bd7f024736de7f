// The MS3D reader on hand-laid files: field placement, the checks, and damage at every byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sim/model/format/ms3d_reader.h"
#include "tests/model/ms3d_bytes.h"

namespace lanivox {
namespace {

using test::Ms3dBytes;

// Three vertices, one triangle, one group, one material; returns the offsets of each block.
struct OneTriangle {
  // Blocks are laid in the order header, vertices, triangles, groups, materials. Each offset marks
  // a block's two-byte count, so its first record starts 2 bytes later; end is one past the last
  // material byte.
  Ms3dBytes file;
  std::size_t vertices, triangles, groups, materials, end;
};

// The default material byte 0 names the one material, so a file built with defaults loads. Tests
// then pass another byte or patch the result to break one rule at a time.
OneTriangle oneTriangle(std::int32_t version = 4, std::uint8_t materialByte = 0, const std::string& texture = "wood.bmp") {
  OneTriangle f;
  f.file.header(version);
  // Each offset is taken just before its count is written. Moving one of these lines past a write
  // would shift every patch position and expected fault offset that the tests derive from it.
  f.vertices = f.file.bytes.size();
  f.file.u16(3);
  f.file.vertex(1.0f, 2.0f, 3.0f, 7);
  f.file.vertex(-4.0f, 5.5f, 6.0f, -1);
  f.file.vertex(0.5f, 0.0f, -9.0f, 0);
  f.triangles = f.file.bytes.size();
  f.file.u16(1);
  // The last three arguments are starting values. Normals count up from 100 by 10 per corner and 1
  // per component, so corner 2 gets 120, 121, 122; s runs 0.1, 1.1, 2.1, and t runs up from 0.25
  // in the same way.
  f.file.triangle(2, 0, 1, 100.0f, 0.1f, 0.25f);
  f.groups = f.file.bytes.size();
  f.file.u16(1);
  f.file.group({0}, materialByte);
  f.materials = f.file.bytes.size();
  f.file.u16(1);
  // The material's floats count up from 1000 in steps of 10 per colour and 1 per component:
  // ambient starts at 1000, emissive at 1030, and shininess is 1040. A value read from the wrong
  // place is therefore recognisable.
  f.file.material(1000.0f, texture);
  f.end = f.file.bytes.size();
  return f;
}

// Puts the override name last so that it can be left out; with the default nullptr the names
// stored in the file are kept.
Ms3dReadResult parse(const std::vector<std::uint8_t>& bytes, Model& model, const char* overrideName = nullptr) {
  return parseMs3d(bytes, overrideName, model);
}

TEST(Ms3dReader, EveryFieldLandsWhereTheLayoutPutsIt) {
  OneTriangle f = oneTriangle();
  PlainModel m;
  // The second parse runs only when the assertion fails, because gtest evaluates the streamed
  // message on that path alone.
  ASSERT_TRUE(parse(f.file.bytes, m)) << describe(parse(f.file.bytes, m));

  ASSERT_EQ(m.vertexCount(), 3);
  EXPECT_EQ(m.vertices[1].position, (std::array<float, 3>{-4.0f, 5.5f, 6.0f}));
  EXPECT_EQ(m.vertices[0].boneId, 7);
  EXPECT_EQ(m.vertices[1].boneId, -1);

  ASSERT_EQ(m.triangleCount(), 1);
  const Triangle& t = m.triangles[0];
  EXPECT_EQ(t.vertexIndices, (std::array<std::int32_t, 3>{2, 0, 1}));
  EXPECT_EQ(t.vertexNormals[0], (std::array<float, 3>{100.0f, 101.0f, 102.0f}));
  EXPECT_EQ(t.vertexNormals[2], (std::array<float, 3>{120.0f, 121.0f, 122.0f}));
  EXPECT_FLOAT_EQ(t.s[0], 0.1f);
  EXPECT_FLOAT_EQ(t.s[2], 2.1f);
  // t is held flipped: 0.25 in the file is 0.75 here.
  EXPECT_FLOAT_EQ(t.t[0], 0.75f);
  // The second corner stores 1.25, which flips to -0.25: texture coordinates outside 0 to 1 are
  // kept, not wrapped or clamped.
  EXPECT_FLOAT_EQ(t.t[1], 1.0f - 1.25f);

  ASSERT_EQ(m.meshCount(), 1);
  EXPECT_EQ(m.meshes[0].materialIndex, 0);
  EXPECT_EQ(m.meshes[0].triangleIndices, std::vector<std::int32_t>{0});

  ASSERT_EQ(m.materialCount(), 1);
  const Material& mat = m.materials[0];
  EXPECT_EQ(mat.ambient, (std::array<float, 4>{1000, 1001, 1002, 1003}));
  EXPECT_EQ(mat.diffuse, (std::array<float, 4>{1010, 1011, 1012, 1013}));
  EXPECT_EQ(mat.specular, (std::array<float, 4>{1020, 1021, 1022, 1023}));
  EXPECT_EQ(mat.emissive, (std::array<float, 4>{1030, 1031, 1032, 1033}));
  EXPECT_EQ(mat.shininess, 1040.0f);
  EXPECT_EQ(mat.textureFile, "wood.bmp");
  // Parsing fills in only the file name; the texture number is still 0 afterwards.
  EXPECT_EQ(mat.texture, 0u);
}

TEST(Ms3dReader, TakesVersionsThreeAndFourOnly) {
  const struct {
    std::int32_t version;
    bool loads;
  } cases[] = {{3, true}, {4, true}, {2, false}, {5, false}, {0, false}, {-1, false}, {0x7FFFFFFF, false}};
  for (const auto& c : cases) {
    PlainModel m;
    Ms3dReadResult r = parse(oneTriangle(c.version).file.bytes, m);
    EXPECT_EQ(bool(r), c.loads) << "version " << c.version;
    if (!c.loads) {
      EXPECT_EQ(r.fault, Ms3dFault::badVersion);
      // A refused file must leave the model untouched, here still empty.
      EXPECT_EQ(m.vertexCount(), 0);
    }
  }
}

// Flipping one bit guarantees that the byte differs from the right one, whatever it was, while the
// other nine stay correct. A comparison that stopped short of the tenth byte would let the last
// round through.
TEST(Ms3dReader, RefusesAnIdentifierWrongInAnyByte) {
  for (std::size_t i = 0; i < 10; ++i) {
    OneTriangle f = oneTriangle();
    f.file.bytes[i] ^= 0x20;
    PlainModel m;
    EXPECT_EQ(parse(f.file.bytes, m).fault, Ms3dFault::badIdentifier) << "byte " << i;
  }
}

// The byte is read as signed, so 0xFF becomes -1 and 0x80 becomes -128. Only the upper bound is
// checked: negative values pass, while 1 and 127 are refused because there is just one material.
// The index column is not used for refused rows.
TEST(Ms3dReader, WidensMaterialIndexWithSignAndChecksItAgainstTheMaterials) {
  const struct {
    std::uint8_t byte;
    Ms3dFault fault;
    std::int32_t materialIndex;
  } cases[] = {{0x00, Ms3dFault::none, 0},
               {0xFF, Ms3dFault::none, -1},
               {0x80, Ms3dFault::none, -128},
               {0x01, Ms3dFault::materialIndexOutOfRange, 0},
               {0x7F, Ms3dFault::materialIndexOutOfRange, 0}};
  for (const auto& c : cases) {
    OneTriangle f = oneTriangle(4, c.byte);
    PlainModel m;
    Ms3dReadResult r = parse(f.file.bytes, m);
    EXPECT_EQ(r.fault, c.fault) << int(c.byte);
    if (r) {
      EXPECT_EQ(m.meshes[0].materialIndex, c.materialIndex);
    } else {
      // Materials follow the groups, so the index can be judged only once the material count is
      // known, yet the fault must point back at the group. Its material byte sits directly before
      // that count, hence the minus 1.
      EXPECT_EQ(r.offset, f.materials - 1) << "the material byte ends the group";
    }
  }
}

TEST(Ms3dReader, RefusesIndicesAtOrAboveTheirCounts) {
  {
    OneTriangle f = oneTriangle();
    // Skips the triangle count (2), the two bytes ahead of the corner indices (2) and two corners
    // of 2 bytes each (4). Only the low byte is changed; the high byte is already 0, so the index
    // becomes exactly 3, the first illegal value.
    f.file.bytes[f.triangles + 2 + 2 + 4] = 3;  // third corner names vertex 3 of 3
    PlainModel m;
    Ms3dReadResult r = parse(f.file.bytes, m);
    EXPECT_EQ(r.fault, Ms3dFault::vertexIndexOutOfRange);
    // The fault offset names the bad index itself, not the start of its triangle.
    EXPECT_EQ(r.offset, f.triangles + 2 + 2 + 4);
  }
  {
    OneTriangle f = oneTriangle();
    // A group's own triangle count lies 33 bytes into its record and takes 2, so its first
    // triangle index is at 35.
    f.file.bytes[f.groups + 2 + 35] = 1;  // the group names triangle 1 of 1
    PlainModel m;
    Ms3dReadResult r = parse(f.file.bytes, m);
    EXPECT_EQ(r.fault, Ms3dFault::triangleIndexOutOfRange);
    EXPECT_EQ(r.offset, f.groups + 2 + 35);
  }
}

TEST(Ms3dReader, IndicesAboveSignedRangeStayPositive) {
  // 65535 vertices, so that index 65534 (0xFFFE) is legal; a sign slip would make it -2.
  Ms3dBytes b;
  b.header();
  // 65535 is the largest count a two-byte field can hold, which makes 65534 the highest index that
  // can ever be legal.
  b.u16(65535);
  for (int i = 0; i < 65535; ++i) b.vertex(float(i), 0.0f, 0.0f, 0);
  b.u16(1);
  // 40000 is also above 32767, so both corners would turn negative if they were widened from a
  // signed 16-bit type.
  b.triangle(65534, 40000, 0);
  b.u16(0);
  b.u16(0);
  PlainModel m;
  ASSERT_TRUE(parse(b.bytes, m));
  EXPECT_EQ(m.triangles[0].vertexIndices, (std::array<std::int32_t, 3>{65534, 40000, 0}));
  EXPECT_EQ(m.vertices[65534].position[0], 65534.0f);
}

TEST(Ms3dReader, LoadsEmptyBlocksAndEmptyGroups) {
  Ms3dBytes b;
  b.header(3);
  b.u16(0), b.u16(0);
  b.u16(2);
  // 0xFF means -1, no material. With no materials in the file even index 0 would be out of range,
  // so a group here needs a negative one.
  b.group({}, 0xFF);
  b.group({}, 0xFF);
  b.u16(0);
  PlainModel m;
  ASSERT_TRUE(parse(b.bytes, m));
  EXPECT_EQ(m.vertexCount(), 0);
  EXPECT_EQ(m.triangleCount(), 0);
  EXPECT_EQ(m.materialCount(), 0);
  // Groups without triangles are kept rather than dropped, so group numbers still match the file.
  ASSERT_EQ(m.meshCount(), 2);
  EXPECT_EQ(m.meshes[1].triangleCount(), 0);
}

TEST(Ms3dReader, TextureNamesAreCutAtTheirFieldAndOverridable) {
  const std::string full(128, 'x');  // no terminator inside the field
  // The full row fills all 128 bytes, so the reader must stop at the field's end and still return
  // all of them. The row with a zero byte passes its length, 5, or the string would already end at
  // "ab" before reaching the file. An override wins over a stored name and over an empty one.
  const struct {
    std::string stored;
    const char* overrideName;
    std::string expected;
  } cases[] = {{"", nullptr, ""},
               {"sub/dir/a.bmp", nullptr, "sub/dir/a.bmp"},
               {full, nullptr, full},
               {std::string("ab\0cd", 5), nullptr, "ab"},
               {"", "override.bmp", "override.bmp"},
               {"a.bmp", "override.bmp", "override.bmp"}};
  for (const auto& c : cases) {
    OneTriangle f = oneTriangle(4, 0, c.stored);
    PlainModel m;
    ASSERT_TRUE(parse(f.file.bytes, m, c.overrideName));
    EXPECT_EQ(m.materials[0].textureFile, c.expected);
  }
}

TEST(Ms3dReader, IgnoresWhateverFollowsTheMaterials) {
  OneTriangle f = oneTriangle();
  PlainModel plain;
  ASSERT_TRUE(parse(f.file.bytes, plain));
  // The sizes run from a single stray byte to a tail far larger than the model itself.
  for (std::size_t extra : {1u, 13u, 100000u}) {
    std::vector<std::uint8_t> longer = f.file.bytes;
    longer.resize(longer.size() + extra, 0xAB);
    PlainModel m;
    Ms3dReadResult r = parse(longer, m);
    ASSERT_TRUE(r);
    // The offset of a successful parse is the end of what was read, not the size of the buffer.
    EXPECT_EQ(r.offset, f.end) << "parsing stops at the end of the materials";
    EXPECT_EQ(m.vertices[2].position, plain.vertices[2].position);
    EXPECT_EQ(m.materials[0].textureFile, "wood.bmp");
  }
}

TEST(Ms3dReader, RefusesEveryCutShortFileAndLeavesTheModelAlone) {
  OneTriangle f = oneTriangle();
  // The full length is left out because that file loads.
  for (std::size_t length = 0; length < f.end; ++length) {
    std::vector<std::uint8_t> cut(f.file.bytes.begin(), f.file.bytes.begin() + static_cast<std::ptrdiff_t>(length));
    // The expected fault is the block in which the bytes run out. A cut exactly at a block's
    // offset belongs to that block, since its count is what is missing: 13 bytes is a short
    // header, but 14 is a complete header with no vertex count.
    Ms3dFault expected = length < f.vertices    ? Ms3dFault::truncatedHeader
                         : length < f.triangles ? Ms3dFault::truncatedVertices
                         : length < f.groups    ? Ms3dFault::truncatedTriangles
                         : length < f.materials ? Ms3dFault::truncatedGroups
                                                : Ms3dFault::truncatedMaterials;
    PlainModel m;
    m.vertices.resize(5);  // a model that already holds something must keep it
    Ms3dReadResult r = parse(cut, m);
    EXPECT_EQ(r.fault, expected) << "cut at " << length;
    EXPECT_EQ(m.vertexCount(), 5);
    // Counts cannot be negative, so a sum of 0 shows that all three are still empty, even when the
    // cut came after complete triangles or groups.
    EXPECT_EQ(m.triangleCount() + m.meshCount() + m.materialCount(), 0);
  }
}

TEST(Ms3dReader, CountsThatOverrunTheFileAreRefusedBeforeAllocating) {
  // A count of 65535 with a few bytes behind it: every block in turn.
  OneTriangle f = oneTriangle();
  // Each position holds a two-byte count. Setting both bytes to 0xFF gives 65535 in either byte
  // order, far more records than the remaining bytes can hold, so the block that owns the count
  // must report the fault.
  const struct {
    std::size_t at;
    Ms3dFault fault;
  } cases[] = {{f.vertices, Ms3dFault::truncatedVertices},
               {f.triangles, Ms3dFault::truncatedTriangles},
               {f.groups, Ms3dFault::truncatedGroups},
               {f.groups + 2 + 33, Ms3dFault::truncatedGroups},  // one group's own triangle count
               {f.materials, Ms3dFault::truncatedMaterials}};
  for (const auto& c : cases) {
    std::vector<std::uint8_t> bytes = f.file.bytes;
    bytes[c.at] = 0xFF;
    bytes[c.at + 1] = 0xFF;
    PlainModel m;
    EXPECT_EQ(parse(bytes, m).fault, c.fault) << "count at " << c.at;
  }
}

// Gives each test a folder named after itself, so tests with different names do not touch each
// other's files.
class Ms3dFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("lanivox-ms3d-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Does not fail if the folder is left over from an interrupted run.
    std::filesystem::create_directories(folder_);
  }
  // gtest calls this even after a fatal assertion in the test body, so the folder goes away on
  // failure too.
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(Ms3dFileTest, ReadsAFileAndRefusesWhatIsNotOne) {
  const std::filesystem::path good = folder_ / "one.ms3d";
  {
    const std::vector<std::uint8_t> bytes = oneTriangle().file.bytes;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  PlainModel m;
  EXPECT_TRUE(readMs3dFile(good.c_str(), nullptr, m));
  EXPECT_EQ(m.vertexCount(), 3);

  const std::filesystem::path missing = folder_ / "missing.ms3d";
  PlainModel none;
  EXPECT_EQ(readMs3dFile(missing.c_str(), nullptr, none).fault, Ms3dFault::cannotOpen);
  EXPECT_FALSE(std::filesystem::exists(missing)) << "opening must not create the file";
  // On Linux opening a directory for reading can succeed and only the read fails, yet the caller
  // must still see cannotOpen.
  EXPECT_EQ(readMs3dFile(folder_.c_str(), nullptr, none).fault, Ms3dFault::cannotOpen) << "a directory";
  EXPECT_EQ(readMs3dFile(nullptr, nullptr, none).fault, Ms3dFault::cannotOpen);
  EXPECT_EQ(none.vertexCount(), 0);
}

}  // namespace
}  // namespace lanivox

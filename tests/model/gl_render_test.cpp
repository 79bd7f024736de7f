// Drawing and textures on a real GL context (Mesa under Xvfb): pixels read back, state checked.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>

#include "sim/model/format/bmp_writer.h"
#include "sim/model/format/ms3d_writer.h"
#include "sim/model/ms3d_model.h"
#include "sim/model/textures.h"
#include "sim/app/offscreen/gl_offscreen.h"
#include "sim/scene/gl_state.h"

namespace lanivox {
namespace {

namespace fs = std::filesystem;

// A 3 x 2 texture: its rows are 9 bytes, which GL's default unpack alignment of 4 would misread.
// Bottom row red, green, blue; top row white, black, yellow.
const std::vector<std::uint8_t> kTexture = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 255, 0};

Material plainMaterial(const std::string& texture = "") {
  Material m;
  m.ambient = {0, 0, 0, 1};
  m.diffuse = {0, 0, 0, 1};
  m.specular = {0, 0, 0, 1};
  m.emissive = {0, 0, 0, 1};
  m.textureFile = texture;
  return m;
}

// A quad over the whole viewport (identity matrices), facing the viewer, in one mesh.
void addScreenQuad(PlainModel& m, std::int32_t materialIndex) {
  const std::int32_t base = m.vertexCount();
  for (auto [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
    Vertex v;
    v.position = {x, y, 0.0f};
    m.vertices.push_back(v);
  }
  Mesh mesh;
  mesh.materialIndex = materialIndex;
  for (auto corners : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
    Triangle t;
    for (int k = 0; k < 3; ++k) {
      const auto& p = m.vertices[std::size_t(base + corners[k])].position;
      t.vertexIndices[k] = base + corners[k];
      t.vertexNormals[k] = {0, 0, 1};
      t.s[k] = (p[0] + 1.0f) / 2.0f;
      t.t[k] = (p[1] + 1.0f) / 2.0f;
    }
    mesh.triangleIndices.push_back(m.triangleCount());
    m.triangles.push_back(t);
  }
  m.meshes.push_back(mesh);
}

void expectColour(const std::array<int, 3>& got, const std::array<int, 3>& want, int tolerance, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << what << " channel " << k;
}

// Runs in a scratch folder holding data/, where textureFromBmp looks.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() /
              ("lanivox-gl-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_ / "data");
    fs::current_path(folder_);
    ASSERT_TRUE(writeBmp24("data/cells.bmp", 3, 2, kTexture));
    std::ofstream("data/garbage.bmp") << "BM this is not a bitmap";
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  fs::path previous_, folder_;
};

using WithoutContext = ScratchFolder;

TEST_F(WithoutContext, LoadLeavesEveryTextureAtZero) {
  PlainModel source;
  source.materials = {plainMaterial("cells.bmp"), plainMaterial("")};
  ASSERT_TRUE(writeMs3dFile("data/m.ms3d", source));
  Ms3dModel m;
  ASSERT_TRUE(m.load("data/m.ms3d"));
  EXPECT_EQ(m.materials[0].texture, 0u);
  EXPECT_EQ(m.materials[1].texture, 0u);
  EXPECT_EQ(textureFromBmp("cells.bmp"), 0u);
}

class GlDrawing : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    ASSERT_TRUE(gl.ok()) << gl.error();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  GlOffscreen gl{48, 32};
};

TEST_F(GlDrawing, TexturedMeshShowsItsImageUprightForAnyWidth) {
  PlainModel m;
  m.materials = {plainMaterial("cells.bmp")};
  addScreenQuad(m, 0);
  m.uploadTextures();
  ASSERT_NE(m.materials[0].texture, 0u);
  glColor3f(1, 1, 1);
  m.render();
  // Cell centres: 16 pixels per texel across, 16 up; the image's bottom row at the bottom.
  const std::array<int, 3> expected[2][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{255, 255, 255}, {0, 0, 0}, {255, 255, 0}}};
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      // Linear filtering blends in a little of the neighbours half a pixel off the texel centre.
      expectColour(gl.pixel(16 * col + 8, 16 * row + 8), expected[row][col], 40,
                   "cell " + std::to_string(row) + "," + std::to_string(col));
}

TEST_F(GlDrawing, UntexturedMeshesShowMaterialColours) {
  glEnable(GL_LIGHTING);  // no light on: the colour is the emission
  glEnable(GL_TEXTURE_2D);
  PlainModel cells;
  cells.materials = {plainMaterial("cells.bmp")};
  cells.uploadTextures();
  glBindTexture(GL_TEXTURE_2D, cells.materials[0].texture);

  // A material with no texture: drawn in its emission, red.
  PlainModel red;
  red.materials = {plainMaterial()};
  red.materials[0].emissive = {1, 0, 0, 1};
  addScreenQuad(red, 0);
  red.render();
  expectColour(gl.pixel(24, 16), {255, 0, 0}, 2, "material without texture");

  // No material at all: untextured, in whatever material was current, here green.
  const GLfloat green[] = {0, 1, 0, 1};
  glMaterialfv(GL_FRONT, GL_EMISSION, green);
  PlainModel none;
  addScreenQuad(none, -1);
  none.render();
  expectColour(gl.pixel(24, 16), {0, 255, 0}, 2, "mesh without material");
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(GlDrawing, RenderRestoresTexturingWhateverTheLastMeshDid) {
  PlainModel textured, untextured, noMaterial, empty;
  for (PlainModel* m : {&textured, &untextured}) {
    m->materials = {plainMaterial("cells.bmp"), plainMaterial()};
    m->uploadTextures();
  }
  addScreenQuad(textured, 1);
  addScreenQuad(textured, 0);  // last mesh enables texturing
  addScreenQuad(untextured, 0);
  addScreenQuad(untextured, 1);  // last mesh disables it
  addScreenQuad(noMaterial, -1);
  for (bool before : {true, false})
    for (PlainModel* m : {&textured, &untextured, &noMaterial, &empty}) {
      if (before) glEnable(GL_TEXTURE_2D); else glDisable(GL_TEXTURE_2D);
      m->render();
      EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, before);
      m->renderAdditive();
      EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, before);
    }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlDrawing, AdditiveDrawingAddsAndLeavesBlendingOff) {
  glEnable(GL_LIGHTING);
  glClearColor(0.5f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  PlainModel shine;
  shine.materials = {plainMaterial()};
  shine.materials[0].emissive = {0.0f, 0.25f, 0.0f, 1.0f};
  shine.materials[0].diffuse = {0.0f, 0.0f, 0.0f, 1.0f};  // alpha 1: added in full
  addScreenQuad(shine, 0);

  glEnable(GL_BLEND);
  shine.renderAdditive();
  expectColour(gl.pixel(24, 16), {128, 64, 0}, 3, "additive");
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  GLint source = 0, destination = 0;
  glGetIntegerv(GL_BLEND_SRC, &source);
  glGetIntegerv(GL_BLEND_DST, &destination);
  EXPECT_EQ(source, GL_SRC_ALPHA);
  EXPECT_EQ(destination, GL_ONE);

  shine.render();
  expectColour(gl.pixel(24, 16), {0, 64, 0}, 3, "plain render replaces");
}

TEST_F(GlDrawing, TextureNamesComeFromTheFilesUnderData) {
  PlainModel m;
  m.materials = {plainMaterial("cells.bmp"), plainMaterial("cells.bmp"), plainMaterial("missing.bmp"),
                 plainMaterial("garbage.bmp"), plainMaterial("")};
  m.materials[4].texture = 99;  // overwritten, never deleted
  m.uploadTextures();
  EXPECT_NE(m.materials[0].texture, 0u);
  EXPECT_NE(m.materials[1].texture, 0u);
  EXPECT_NE(m.materials[0].texture, m.materials[1].texture) << "one texture per material";
  EXPECT_EQ(m.materials[2].texture, 0u) << "missing file";
  EXPECT_EQ(m.materials[3].texture, 0u) << "file that does not decode";
  EXPECT_EQ(m.materials[4].texture, 0u) << "no file named";
  GLint alignment = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  EXPECT_EQ(alignment, 4) << "the upload puts the unpack alignment back";

  // A folder part stays in the path as stored.
  fs::create_directories("data/sub");
  fs::copy_file("data/cells.bmp", "data/sub/cells.bmp");
  EXPECT_NE(textureFromBmp("sub/cells.bmp"), 0u);
  EXPECT_EQ(textureFromBmp(nullptr), 0u);
}

// Names that lead out of data/ are refused even where the file is there and decodes, a FIFO is
// refused without waiting, and each failure is one line on standard error: the name (control
// characters escaped), the full path looked in, and why.
TEST_F(GlDrawing, TexturesComeFromInsideDataOnlyAndFailuresSayWhy) {
  ASSERT_TRUE(writeBmp24("outside.bmp", 3, 2, kTexture));
  ASSERT_EQ(::mkfifo("data/fifo.bmp", 0644), 0);
  const std::string absolute = (folder_ / "data" / "cells.bmp").string();
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {"../outside.bmp", "texture \"../outside.bmp\" refused: leads out of the data folder"},
      {absolute, "texture \"" + absolute + "\" refused: an absolute path"},
      {"fifo.bmp", "texture \"fifo.bmp\": cannot load " + (folder_ / "data" / "fifo.bmp").string() +
                       ": a FIFO, not a regular file; drawn untextured"},
      {"missing.bmp", "texture \"missing.bmp\": cannot load " + (folder_ / "data" / "missing.bmp").string() +
                          ": No such file or directory; drawn untextured"},
      {"garbage.bmp", "texture \"garbage.bmp\": cannot load " + (folder_ / "data" / "garbage.bmp").string() +
                          ": header runs past the end of the file; drawn untextured"},
      {"bad\nname\x1b.bmp", "texture \"bad\\nname\\x1b.bmp\": cannot load"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    const std::uint32_t texture = textureFromBmp(c.name.c_str());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(texture, 0u) << c.name;
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.name << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
  }
  ::testing::internal::CaptureStderr();
  EXPECT_NE(textureFromBmp("cells.bmp"), 0u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a good texture is loaded in silence";
}

// The generated lane, a pin and the ball, drawn with the simulation's set-up and camera: each
// shows in its own colours where it stands.
TEST(GeneratedScene, PinBallAndDeckShowWhereTheyStand) {
  const fs::path previous = fs::current_path();
  fs::current_path(fs::path(LANIVOX_GENERATED_DATA_DIR).parent_path());
  GlOffscreen gl(320, 240);
  ASSERT_TRUE(gl.ok()) << gl.error();
  Ms3dModel lane, pin, ball;
  ASSERT_TRUE(lane.load("data/Lane.ms3d"));
  ASSERT_TRUE(pin.load("data/Pin.ms3d"));
  ASSERT_TRUE(ball.load("data/Ball.ms3d"));
  for (Ms3dModel* m : {&lane, &pin, &ball}) m->uploadTextures();
  fs::current_path(previous);

  // The simulation's own GL state and projection.
  fitViewport(320, 240);
  setupSceneGlState();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  gluLookAt(10.0, 1.0, 75.0, 10.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  glRotatef(45.0f, 1.0f, 0.0f, 0.0f);

  GLdouble model[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  auto at = [&](double x, double y, double z) {
    GLdouble sx, sy, sz;
    gluProject(x, y, z, model, projection, viewport, &sx, &sy, &sz);
    return gl.pixel(int(sx), int(sy));
  };

  glPushMatrix();
  glTranslatef(0.0f, 7.5f, 10.0f);
  pin.render();
  glPopMatrix();
  glPushMatrix();
  glTranslatef(10.0f, 4.0f, 20.0f);
  ball.render();
  glPopMatrix();
  glTranslatef(0.0f, -0.1f, 0.0f);
  lane.render();

  const auto pinBody = at(0.0, 4.5, 10.0);
  EXPECT_GT(std::min({pinBody[0], pinBody[1], pinBody[2]}), 170) << "the pin is white";
  const auto ballCentre = at(10.0, 4.0, 20.0);
  EXPECT_GT(ballCentre[2], ballCentre[1] + 20) << "the ball is blue to purple";
  const auto deck = at(-12.0, 0.0, 26.0);
  EXPECT_GT(deck[0], 120) << "the deck is light maple";
  EXPECT_GT(deck[0], deck[1]);
  EXPECT_GT(deck[1], deck[2]);
  const auto gutter = at(-25.5, -4.8, 26.0);
  EXPECT_LT(std::abs(gutter[0] - gutter[2]), 20) << "the gutter is grey";
}

}  // namespace
}  // namespace lanivox

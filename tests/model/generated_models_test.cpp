// The nine generated models against the world they are drawn in: the physics' pin spheres,
// ball radius, deck, gutters and pit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "sim/model/bmp_loader.h"
#include "sim/model/format/ms3d_reader.h"

namespace lanivox {
namespace {

const std::string kData = LANIVOX_GENERATED_DATA_DIR;

PlainModel loadGenerated(const std::string& name) {
  PlainModel m;
  Ms3dReadResult r = readMs3dFile((kData + "/" + name).c_str(), nullptr, m);
  EXPECT_TRUE(r) << name << ": " << describe(r);
  EXPECT_EQ(r.version, 4) << name;
  return m;
}

float radial(const Vertex& v) { return std::hypot(v.position[0], v.position[2]); }

struct Box {
  float lo[3] = {1e30f, 1e30f, 1e30f};
  float hi[3] = {-1e30f, -1e30f, -1e30f};
};

Box boundsOf(const Model& m) {
  Box b;
  for (const Vertex& v : m.vertices)
    for (int k = 0; k < 3; ++k) b.lo[k] = std::min(b.lo[k], v.position[k]), b.hi[k] = std::max(b.hi[k], v.position[k]);
  return b;
}

const char* const kModels[] = {"Pin.ms3d",  "PinShadow.ms3d",  "CollisionSphere.ms3d", "CollisionSphere_small.ms3d",
                               "Ball.ms3d", "BallShine.ms3d", "BallShadow.ms3d",      "GutterShadow.ms3d",
                               "Lane.ms3d"};

TEST(GeneratedModels, AllLoadFaceOutwardAndNameTexturesThatDecode) {
  for (const char* name : kModels) {
    PlainModel m = loadGenerated(name);
    ASSERT_GT(m.triangleCount(), 0) << name;
    // Back faces are culled: a triangle wound against its normals would vanish.
    for (const Triangle& t : m.triangles) {
      const auto& a = m.vertices[std::size_t(t.vertexIndices[0])].position;
      const auto& b = m.vertices[std::size_t(t.vertexIndices[1])].position;
      const auto& c = m.vertices[std::size_t(t.vertexIndices[2])].position;
      const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      const float face[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
      float along = 0.0f;
      for (int k = 0; k < 3; ++k)
        for (int d = 0; d < 3; ++d) along += face[d] * t.vertexNormals[k][d];
      ASSERT_GT(along, 0.0f) << name;
    }
    for (const Material& mat : m.materials) {
      if (mat.textureFile.empty()) continue;
      int bits = 0;
      std::optional<BmpImage> image = loadBmp((kData + "/" + mat.textureFile).c_str(), &bits);
      ASSERT_TRUE(image) << name << " names " << mat.textureFile;
      EXPECT_EQ(bits, 24) << mat.textureFile;
      EXPECT_EQ(image->width & (image->width - 1), 0) << mat.textureFile << " width is not a power of two";
      EXPECT_EQ(image->height & (image->height - 1), 0) << mat.textureFile << " height is not a power of two";
    }
  }
}

TEST(GeneratedModels, PinStandsFifteenTallAroundItsCollisionSpheres) {
  const PlainModel pin = loadGenerated("Pin.ms3d");
  const Box b = boundsOf(pin);
  // The drawing puts the origin 7.5 above the base.
  EXPECT_NEAR(b.lo[1], -7.5f, 1e-4f);
  EXPECT_NEAR(b.hi[1], 7.5f, 1e-4f);
  float widest = 0.0f, widestAt = 0.0f;
  for (const Vertex& v : pin.vertices)
    if (radial(v) > widest) widest = radial(v), widestAt = v.position[1] + 7.5f;
  EXPECT_NEAR(widest, 2.4f, 0.1f);
  EXPECT_GT(widestAt, 2.5f);
  EXPECT_LT(widestAt, 6.25f) << "widest between spheres 1 and 2";

  // The body's radius at each sphere's height, next to the sphere's radius (physics).
  const struct {
    float height, sphereRadius, minBody, maxBody;
  } spheres[] = {{2.5f, 2.5f, 2.0f, 2.5f}, {6.25f, 2.5f, 2.0f, 2.5f}, {10.5f, 1.5f, 0.8f, 1.1f}, {13.7f, 1.5f, 1.1f, 1.5f}};
  for (const auto& s : spheres) {
    float r = 0.0f;
    for (const Vertex& v : pin.vertices)
      if (std::abs(v.position[1] + 7.5f - s.height) < 0.45f) r = std::max(r, radial(v));
    EXPECT_GE(r, s.minBody) << "at " << s.height;
    EXPECT_LE(r, s.maxBody) << "at " << s.height;
    EXPECT_LE(r, s.sphereRadius) << "the sphere at " << s.height << " covers the body";
  }
}

TEST(GeneratedModels, SpheresHaveThePhysicsRadii) {
  const std::map<std::string, std::pair<float, float>> radii = {
      {"Ball.ms3d", {4.0f, 1e-4f}},             // the ball's radius
      {"BallShine.ms3d", {4.06f, 1e-4f}},       // just outside it
      {"CollisionSphere.ms3d", {2.5f, 1e-4f}},  // spheres 1 and 2
      {"CollisionSphere_small.ms3d", {1.5f, 1e-4f}}};
  for (const auto& [name, expected] : radii) {
    for (const Vertex& v : loadGenerated(name).vertices) {
      const float r = std::hypot(v.position[0], v.position[1], v.position[2]);
      ASSERT_NEAR(r, expected.first, expected.second) << name;
    }
  }
}

TEST(GeneratedModels, ShadowsLieWhereTheyAreDrawn) {
  // The ball's shadow lies in its origin plane (drawn 4 below the ball's centre).
  const Box ball = boundsOf(loadGenerated("BallShadow.ms3d"));
  EXPECT_EQ(ball.lo[1], 0.0f);
  EXPECT_EQ(ball.hi[1], 0.0f);
  EXPECT_GE(ball.hi[0], 4.0f) << "as wide as the ball";
  // The gutter's is drawn at deck height over the gutter's centre line: 4.8 down at its middle.
  const Box gutter = boundsOf(loadGenerated("GutterShadow.ms3d"));
  EXPECT_NEAR(gutter.lo[1], -4.8f, 0.01f);
  EXPECT_LT(gutter.hi[1], 0.0f);
  EXPECT_NEAR(gutter.lo[0] + gutter.hi[0], 0.0f, 0.01f);
}

TEST(GeneratedModels, LaneHasDeckGuttersAndPitWhereThePhysicsPutsThem) {
  const PlainModel lane = loadGenerated("Lane.ms3d");
  Box deck;  // the vertices at the deck's height, inside the gutter edges
  float gutterBottom = 0.0f, gutterBottomX = 0.0f, pitFloor = 0.0f, backWall = 0.0f, sideWall = 0.0f;
  for (const Vertex& v : lane.vertices) {
    const auto& p = v.position;
    // Our lane and the divisions beside it; the centre's other lanes lie further out.
    if (std::abs(p[0]) > 36.0f) continue;
    if (p[1] == 0.0f && std::abs(p[0]) <= 21.0f)
      for (int k = 0; k < 3; k += 2) deck.lo[k] = std::min(deck.lo[k], p[k]), deck.hi[k] = std::max(deck.hi[k], p[k]);
    if (p[2] > -21.0f && p[1] < gutterBottom) gutterBottom = p[1], gutterBottomX = std::abs(p[0]);
    pitFloor = std::min(pitFloor, p[1]);
    if (p[1] < 0.0f) backWall = std::min(backWall, p[2]);  // below the deck: the pit
    if (p[2] < -21.0f && p[1] < 0.0f) sideWall = std::max(sideWall, std::abs(p[0]));
  }
  EXPECT_EQ(deck.lo[0], -21.0f);
  EXPECT_EQ(deck.hi[0], 21.0f);
  EXPECT_EQ(deck.lo[2], -21.0f) << "the deck ends where the ball leaves the lane";
  EXPECT_GE(deck.hi[2], 80.0f) << "and runs back past the camera at z = 75";
  EXPECT_NEAR(gutterBottom, -4.8f, 0.01f);
  EXPECT_NEAR(gutterBottomX, 25.5f, 0.3f) << "the gutter ball's centre line";
  EXPECT_EQ(pitFloor, -14.0f);
  EXPECT_EQ(backWall, -36.0f);
  EXPECT_GE(sideWall, 30.0f);
}

// The ball's shadow is drawn 4 below its centre: 14 below the deck once the ball rests in the
// pit, which the lane model itself is drawn 0.1 under. Something of the pit must lie above that
// plane there, or the shadow would show over the pit.
TEST(GeneratedModels, PitCoversTheShadowOfABallAtRest) {
  const PlainModel lane = loadGenerated("Lane.ms3d");
  const float restingShadow = -14.0f + 0.1f;  // in the lane model's own coordinates
  // Where a resting ball's shadow lies: the ball settles at x = 25, z = -32, its shadow reaches
  // 4.3 round it, and it can be anywhere across the pit while it drifts there.
  for (const float x : {-25.0f, 0.0f, 25.0f, 29.2f})
    for (const float z : {-21.5f, -28.0f, -32.0f, -35.9f}) {
      bool covered = false;
      for (const Mesh& mesh : lane.meshes)
        for (std::int32_t ti : mesh.triangleIndices) {
          const Triangle& t = lane.triangles[std::size_t(ti)];
          const auto& a = lane.vertices[std::size_t(t.vertexIndices[0])].position;
          const auto& b = lane.vertices[std::size_t(t.vertexIndices[1])].position;
          const auto& c = lane.vertices[std::size_t(t.vertexIndices[2])].position;
          // A level triangle over (x, z), above the shadow's plane and below the deck.
          if (a[1] != b[1] || b[1] != c[1] || a[1] <= restingShadow || a[1] >= 0.0f) continue;
          auto side = [&](const auto& p, const auto& q) {
            return (q[0] - p[0]) * (z - p[2]) - (q[2] - p[2]) * (x - p[0]);
          };
          const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
          covered = covered || (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
        }
      EXPECT_TRUE(covered) << "at x " << x << ", z " << z;
    }
}

// The centre round the lane: from wherever the camera looks, there is something to see.
TEST(GeneratedModels, LaneStandsInABowlingCentre) {
  const PlainModel lane = loadGenerated("Lane.ms3d");
  const Box all = boundsOf(lane);
  // Lanes beside ours at both sides, the camera's furthest sideways view (from a ball at
  // x = 25.5, 41 either side at the deck, more further off) well inside.
  EXPECT_LE(all.lo[0], -150.0f);
  EXPECT_GE(all.hi[0], 150.0f);
  // Above the pins (masking unit, ceiling) higher than the camera comes (75), and a floor
  // past the camera's end of the lane.
  EXPECT_GE(all.hi[1], 100.0f);
  EXPECT_GE(all.hi[2], 120.0f);
  int neighbourDeckCorners = 0;
  for (const Vertex& v : lane.vertices)
    neighbourDeckCorners += v.position[1] == 0.0f && std::abs(v.position[0]) > 40.0f && v.position[2] == -21.0f;
  EXPECT_GE(neighbourDeckCorners, 8) << "the neighbouring decks end at the pit as ours does";
}

BmpImage loadTexture(const std::string& name) {
  std::optional<BmpImage> image = loadBmp((kData + "/" + name).c_str(), nullptr);
  EXPECT_TRUE(image) << name;
  return image ? *image : BmpImage{};
}

std::array<double, 3> meanOf(const BmpImage& image) {
  std::array<double, 3> sum = {0, 0, 0};
  for (std::size_t i = 0; i < image.pixels.size(); i += 3)
    for (int k = 0; k < 3; ++k) sum[std::size_t(k)] += image.pixels[i + std::size_t(k)];
  for (double& v : sum) v /= double(image.pixels.size() / 3);
  return sum;
}

// The shadow discs are drawn, unblended, on the lane and in the gutters and also over the pit
// while the ball falls into it: no texel of theirs may be near the colour of the surface they
// leave, or it would show there as a pale patch.
TEST(GeneratedModels, ShadowsAreDarkToTheirRim) {
  for (const auto& [shadow, surface] : {std::pair{"ball_shadow.bmp", "lane.bmp"}, std::pair{"gutter_shadow.bmp", "gutter.bmp"}}) {
    const BmpImage s = loadTexture(shadow);
    const std::array<double, 3> under = meanOf(loadTexture(surface));
    ASSERT_FALSE(s.pixels.empty());
    for (std::size_t i = 0; i < s.pixels.size(); i += 3)
      for (int k = 0; k < 3; ++k) ASSERT_LT(s.pixels[i + std::size_t(k)], 0.3 * under[std::size_t(k)]) << shadow;
    // Darker toward the middle.
    const auto at = [&](int x, int y) { return s.pixels[std::size_t(3 * (y * s.width + x))]; };
    EXPECT_LT(at(s.width / 2, s.height / 2), at(s.width / 2, 1)) << shadow;
  }
}

// The lane's markings close up: texels fine enough for a camera a unit or two above the deck,
// within the largest texture the loader takes, and the arrows' edges smooth.
TEST(GeneratedModels, LaneMarkingsAreFineAndSmooth) {
  const BmpImage lane = loadTexture("lane.bmp");
  ASSERT_LE(lane.width, 4096);
  ASSERT_LE(lane.height, 4096);
  EXPECT_GE(lane.width / 42.0, 20.0) << "texels a unit across the deck";
  EXPECT_GE(lane.height / 121.0, 20.0) << "texels a unit along it";
  // The middle arrow (tip at z = 36, base at z = 40, 1.6 wide there, on x = 0): red against
  // the maple's red less green. A hard edge has nothing between the two; a smooth one has a
  // texel of both on each edge of every row.
  const int rowFrom = int((36.0 + 21.0) / 121.0 * lane.height), rowTo = int((40.0 + 21.0) / 121.0 * lane.height);
  const int colFrom = int((21.0 - 1.2) / 42.0 * lane.width), colTo = int((21.0 + 1.2) / 42.0 * lane.width);
  int arrow = 0, between = 0;
  for (int y = rowFrom; y < rowTo; ++y)
    for (int x = colFrom; x < colTo; ++x) {
      const std::uint8_t* c = &lane.pixels[std::size_t(3 * (y * lane.width + x))];
      const int redness = int(c[0]) - int(c[1]);  // maple 40 at most, the arrow's 96
      arrow += redness > 90;
      between += redness > 50 && redness < 85;
    }
  const int rows = rowTo - rowFrom;
  EXPECT_GT(arrow, 10 * rows) << "the arrow is there";
  EXPECT_GT(between, rows) << "its edges are smooth";
}

}  // namespace
}  // namespace lanivox

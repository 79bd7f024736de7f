// renderScene on a real GL context (Xvfb), with one flat colour per model, so each part of the
// scene can be counted in the picture: which parts are drawn under which world state.
#include "sim/scene/scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "sim/app/control_state.h"
#include "sim/app/offscreen/gl_offscreen.h"
#include "sim/scene/gl_state.h"
#include "sim/app/timer_tick.h"

namespace lanivox {
namespace {

using Rgb = std::array<float, 3>;

constexpr Rgb kRed{1, 0, 0}, kYellow{1, 1, 0}, kGrey{0.5f, 0.5f, 0.5f}, kBlue{0, 0, 1}, kWhite{1, 1, 1},
    kCyan{0, 1, 1}, kMagenta{1, 0, 1}, kGreen{0, 0.4f, 0};

// An axis-aligned box in one unlit colour (all emission), outer faces counter-clockwise.
PlainModel box(std::array<float, 3> lo, std::array<float, 3> hi, Rgb colour) {
  PlainModel m;
  Material material;
  material.ambient = material.diffuse = material.specular = {0, 0, 0, 1};
  material.emissive = {colour[0], colour[1], colour[2], 1};
  m.materials.push_back(material);
  m.meshes.push_back(Mesh{0, {}});
  const float x[2] = {lo[0], hi[0]}, y[2] = {lo[1], hi[1]}, z[2] = {lo[2], hi[2]};
  for (int i = 0; i < 8; ++i) {
    Vertex v;
    v.position = {x[i & 1], y[(i >> 1) & 1], z[(i >> 2) & 1]};
    m.vertices.push_back(v);
  }
  // Corner index = xbit + 2*ybit + 4*zbit; each face counter-clockwise seen from outside.
  const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}, {1, 3, 7, 5}, {0, 4, 6, 2}};
  for (const auto& f : faces) {
    for (const auto& tri : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      Triangle t;
      for (int c = 0; c < 3; ++c) t.vertexIndices[c] = tri[c];
      m.meshes[0].triangleIndices.push_back(static_cast<std::int32_t>(m.triangles.size()));
      m.triangles.push_back(t);
    }
  }
  return m;
}

class SceneTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override {
    ASSERT_TRUE(gl_.ok()) << gl_.error();
    // The program's own GL state and projection.
    fitViewport(kWidth, kHeight);
    setupSceneGlState();
    startSimulation(state_, world_, 1);
    models_ = {&pin_, &pinShadow_, &sphere_, &sphereSmall_, &ball_, &shine_, &ballShadow_, &gutterShadow_, &lane_};
  }

  // Draws `snapshot` and counts the pixels of colour `c`.
  int draw(const WorldSnapshot& snapshot, const SceneView& view, Rgb c) {
    EXPECT_TRUE(renderScene(models_, snapshot, world_.gutterRollPath, view));
    const std::vector<std::uint8_t> rgb = gl_.readPixels();
    int count = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
      bool same = true;
      for (int k = 0; k < 3; ++k) same = same && std::abs(rgb[i + k] - c[k] * 255.0f) < 8;
      count += same;
    }
    return count;
  }
  WorldSnapshot racked() const { return snapshotOf(world_); }

  GlOffscreen gl_{kWidth, kHeight};
  ControlState state_;
  World world_;
  PlainModel pin_ = box({-1.5f, -7.5f, -1.5f}, {1.5f, 7.5f, 1.5f}, kRed);
  PlainModel pinShadow_ = box({-2, -7.5f, -2}, {2, 7.5f, 2}, kGrey);
  PlainModel sphere_ = box({-2.5f, -2.5f, -2.5f}, {2.5f, 2.5f, 2.5f}, kYellow);
  PlainModel sphereSmall_ = box({-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}, kYellow);
  PlainModel ball_ = box({-4, -4, -4}, {4, 4, 4}, kBlue);
  PlainModel shine_ = box({-1, -1, 4}, {1, 1, 5}, kWhite);
  PlainModel ballShadow_ = box({-5, 0, -5}, {5, 0.01f, 5}, kCyan);
  PlainModel gutterShadow_ = box({-5, 0, -5}, {5, 0.01f, 5}, kMagenta);
  PlainModel lane_ = box({-40, -40, -80}, {40, 0, 60}, kGreen);
  SceneModels models_;
};

TEST_F(SceneTest, OnlyPinsInPlayAreDrawnWithTheirShadowsAndSpheres) {
  const SceneView spheres{45.0f, 1};
  const SceneView plain{45.0f, 0};  // the sphere markers would hide the shadows
  WorldSnapshot all = racked();
  const int redAll = draw(all, spheres, kRed);
  const int yellowAll = draw(all, spheres, kYellow);
  const int shadowAll = draw(all, plain, kGrey);
  EXPECT_GT(redAll, 500);
  EXPECT_GT(yellowAll, 100);
  EXPECT_GT(shadowAll, 50);

  WorldSnapshot none = all;
  for (PinState& p : none.pins) p.inPlay = 0;
  none.pins[4].inPlay = 2;  // only exactly 1 counts as in play
  EXPECT_EQ(draw(none, spheres, kRed), 0);
  EXPECT_EQ(draw(none, spheres, kYellow), 0);
  EXPECT_EQ(draw(none, plain, kGrey), 0);
  EXPECT_GT(draw(none, spheres, kGreen), 1000);  // the lane still is

  WorldSnapshot one = none;
  one.pins[0].inPlay = 1;
  const int redOne = draw(one, spheres, kRed);
  EXPECT_GT(redOne, 0);
  EXPECT_LT(redOne, redAll);
}

TEST_F(SceneTest, SpheresOnlyWhenTheToggleIsExactlyOne) {
  const WorldSnapshot w = racked();
  EXPECT_EQ(draw(w, SceneView{45.0f, 0}, kYellow), 0);
  EXPECT_EQ(draw(w, SceneView{45.0f, 2}, kYellow), 0);
  EXPECT_GT(draw(w, SceneView{45.0f, 1}, kYellow), 100);
}

TEST_F(SceneTest, TheBallAndItsShadowOnTheLaneOrInAGutter) {
  const SceneView view{45.0f, 0};
  WorldSnapshot lane = racked();
  EXPECT_GT(draw(lane, view, kBlue), 200);
  EXPECT_GT(draw(lane, view, kCyan), 0);
  EXPECT_EQ(draw(lane, view, kMagenta), 0);  // no gutter shadow for a ball on the lane

  WorldSnapshot gutter = lane;
  gutter.ball.x = 21;
  gutter.ball.gutter = 1;
  gutter.ball.gutterRoll = 89.9f;  // the path's last entry, not past it
  EXPECT_GT(draw(gutter, view, kBlue), 100);
  EXPECT_GT(draw(gutter, view, kMagenta), 0);
  EXPECT_EQ(draw(gutter, view, kCyan), 0);  // and no ball shadow for a ball in a gutter

  WorldSnapshot gone = lane;
  gone.ball.active = 0;
  EXPECT_EQ(draw(gone, view, kBlue), 0);
  EXPECT_EQ(draw(gone, view, kCyan), 0);
  EXPECT_EQ(draw(gone, view, kWhite), 0);
  EXPECT_GT(draw(gone, view, kRed), 500);
}

TEST_F(SceneTest, TheViewFollowsTheBallSideways) {
  // The camera stays behind the ball: moving it leaves the ball where it was in the picture
  // (only its shine turns with x), while the lane, fixed in the world, shifts.
  const SceneView view{45.0f, 0};
  WorldSnapshot a = racked();
  WorldSnapshot b = a;
  b.ball.x = a.ball.x - 15;
  const int blueA = draw(a, view, kBlue);
  EXPECT_NEAR(draw(b, view, kBlue), blueA, blueA / 50);
  EXPECT_GT(std::abs(draw(a, view, kGreen) - draw(b, view, kGreen)), 1000);
}

}  // namespace
}  // namespace lanivox

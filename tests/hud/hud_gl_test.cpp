// The overlay drawn with GL over the real scene (the build's models, on a GL context under
// Xvfb): nothing changes when there is nothing to show, the overlay lands where it is laid out
// and nowhere else, it draws what the CPU drawing of the same list draws, and it leaves the GL
// state so that the next frame's scene is drawn exactly as before.
#include "sim/hud/gl/hud_overlay.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "sim/app/control_state.h"
#include "sim/app/offscreen/gl_offscreen.h"
#include "sim/app/timer_tick.h"
#include "sim/hud/hud_layout.h"
#include "sim/scene/gl_state.h"
#include "sim/scene/scene.h"
#include "sim/scene/scene_models.h"

namespace lanivox {
namespace {

// The context, the viewport and the pixel indexing all share this size. The box test's literal
// coordinates are laid out for it too: its text is centred at x 320.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// One GL context and one set of models serve the whole suite, while each test gets its own
// simulation and overlay. GL state therefore carries over from test to test, and a test that left
// it changed could upset the next.
class HudGlTest : public ::testing::Test {
 protected:
  // The order matters: GL calls need the context, and the textures can only be uploaded once the
  // models are loaded.
  static void SetUpTestSuite() {
    gl_ = new GlOffscreen(kWidth, kHeight);
    ASSERT_TRUE(gl_->ok()) << gl_->error();
    models_ = new LoadedSceneModels;
    ASSERT_TRUE(loadSceneModels(*models_)) << "data/ in " << std::filesystem::current_path();
    fitViewport(kWidth, kHeight);
    setupSceneGlState();
    uploadSceneTextures(*models_);
  }
  // Reverse order of creation, so the context goes last. After a setup that stopped early the
  // models pointer may still be null, which `delete` accepts.
  static void TearDownTestSuite() {
    delete models_;
    delete gl_;
  }
  void SetUp() override {
    startSimulation(state_, world_, 1);
    std::string error;
    ASSERT_TRUE(hud_.open("data/font.json", error)) << error;
  }

  // No test steps `world_`, so repeated calls must give the same bytes; the before-and-after
  // comparisons rest on that.
  std::vector<std::uint8_t> scene() {
    renderScene(models_->handles, snapshotOf(world_), world_.gutterRollPath, SceneView{45.0f, 1});
    return gl_->readPixels();
  }
  static RgbaImage toImage(const std::vector<std::uint8_t>& rgb) {
    RgbaImage image(kWidth, kHeight);
    // Rows are copied without a flip, so the pixels must come top row first, as the draw lists
    // count y.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::size_t i = (std::size_t(y) * kWidth + std::size_t(x)) * 3;
        image.set(x, y, Rgba{rgb[i], rgb[i + 1], rgb[i + 2], 255});
      }
    return image;
  }
  static Rgba at(const std::vector<std::uint8_t>& rgb, int x, int y) {
    // Three bytes a pixel: (2, 1) starts at (640 + 2) * 3 = 1926. Alpha is filled in as 255 so
    // that the result can equal an opaque `Rgba`.
    const std::size_t i = (std::size_t(y) * kWidth + std::size_t(x)) * 3;
    return Rgba{rgb[i], rgb[i + 1], rgb[i + 2], 255};
  }

  static GlOffscreen* gl_;
  static LoadedSceneModels* models_;
  ControlState state_;
  World world_;
  HudOverlay hud_;
};

GlOffscreen* HudGlTest::gl_ = nullptr;
LoadedSceneModels* HudGlTest::models_ = nullptr;

TEST_F(HudGlTest, NothingToShowLeavesTheSceneByteForByte) {
  HudOverlay unopened;
  const std::vector<std::uint8_t> before = scene();
  // Uploading the atlas leaves the scene's textures bound as they were.
  HudOverlay another;
  std::string error;
  ASSERT_TRUE(another.open("data/font.json", error)) << error;
  EXPECT_EQ(scene(), before);

  // Draws the scene afresh, so that the empty draws below land on a known picture.
  scene();
  hud_.draw(HudFrame{});
  hud_.draw(HudDrawList{}, kWidth, kHeight);
  unopened.draw(HudFrame{{"PAUSED"}, {}});  // not open: draws nothing
  EXPECT_EQ(gl_->readPixels(), before);
}

TEST_F(HudGlTest, TextInABoxShowsInkThereAndTheSceneElsewhereIsUntouched) {
  const std::vector<std::uint8_t> plain = scene();
  const Rgba box{20, 20, 120, 255}, ink{255, 255, 255, 255};
  HudDrawList list;
  list.items.push_back(HudRect{160, 150, 320, 70, box, 0});
  list.items.push_back(HudText{"Lanivox 300", 320, 160, FontStyle::kBold, 36, ink, TextAlign::kCentre});
  scene();
  hud_.draw(list, kWidth, kHeight);
  const std::vector<std::uint8_t> shown = gl_->readPixels();
  int inked = 0, boxed = 0, changedOutside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Half-open like the rectangle: 160 + 320 = 480 and 150 + 70 = 220 are the first column and
      // row outside.
      const bool inside = x >= 160 && x < 480 && y >= 150 && y < 220;
      const Rgba p = at(shown, x, y);
      if (!inside) {
        changedOutside += !(p == at(plain, x, y));
        continue;
      }
      // Only exact colours count. Blended pixels at the glyph edges fall in neither sum, so the
      // thresholds below are lower bounds, not areas.
      inked += p == ink;
      boxed += p == box;
    }
  EXPECT_EQ(changedOutside, 0);
  EXPECT_GT(inked, 400);
  EXPECT_GT(boxed, 320 * 70 / 2);
}

TEST_F(HudGlTest, DrawsWhatTheCpuDrawingOfTheSameListDraws) {
  const std::vector<std::uint8_t> plain = scene();
  const HudFrame frame{{"PAUSED"}, HelpOverlay{keyHelp(), 3, 30.0f}};
  const HudDrawList list = layoutHud(frame, *hud_.atlas(), kWidth, kHeight);
  // The CPU drawing starts from the pixels GL produced for the scene, so differences can only come
  // from the overlay.
  RgbaImage expected = toImage(plain);
  drawHudList(expected, list, *hud_.atlas());

  scene();
  hud_.draw(frame);  // lays out for the viewport: the same list
  const RgbaImage drawn = toImage(gl_->readPixels());
  int changed = 0, off = 0, worst = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgba e = expected.at(x, y), d = drawn.at(x, y), p = at(plain, x, y);
      changed += !(d == p);
      const int diff = std::max({std::abs(e.r - d.r), std::abs(e.g - d.g), std::abs(e.b - d.b)});
      worst = std::max(worst, diff);
      off += diff > 2;  // GL's blending rounds its own way
    }
  // Guards against both drawings agreeing because neither drew anything: at least a tenth of the
  // 307200 pixels must change.
  EXPECT_GT(changed, kWidth * kHeight / 10);
  EXPECT_EQ(off, 0) << "worst difference " << worst;
  // Setting the variable to a path saves the drawn picture there for a look by eye; the checks do
  // not depend on it.
  if (const char* out = std::getenv("LANIVOX_HUD_PICTURE"))
    writePng(out, kWidth, kHeight, gl_->readPixels());
}

TEST_F(HudGlTest, TheSceneAfterTheOverlayIsDrawnAsBefore) {
  const std::vector<std::uint8_t> before = scene();
  // The state is read after a scene and before the overlay, so it is exactly what the overlay has
  // to put back.
  GLint viewport[4], bound = 0, mode = 0, blendSrc = 0;
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glGetIntegerv(GL_BLEND_SRC, &blendSrc);
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), lighting = glIsEnabled(GL_LIGHTING),
                  cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND), texture = glIsEnabled(GL_TEXTURE_2D);

  hud_.draw(HudFrame{{"PAUSED", "REPLAY"}, HelpOverlay{keyHelp(), 50, 90.0f}});
  // Without a visible overlay the comparisons below would prove nothing.
  ASSERT_NE(gl_->readPixels(), before);

  GLint viewportAfter[4], boundAfter = 0, modeAfter = 0, blendSrcAfter = 0;
  glGetIntegerv(GL_VIEWPORT, viewportAfter);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundAfter);
  glGetIntegerv(GL_MATRIX_MODE, &modeAfter);
  glGetIntegerv(GL_BLEND_SRC, &blendSrcAfter);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(viewportAfter[i], viewport[i]);
  EXPECT_EQ(boundAfter, bound);
  EXPECT_EQ(modeAfter, mode);
  EXPECT_EQ(blendSrcAfter, blendSrc);
  EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), depth);
  EXPECT_EQ(glIsEnabled(GL_LIGHTING), lighting);
  EXPECT_EQ(glIsEnabled(GL_CULL_FACE), cull);
  EXPECT_EQ(glIsEnabled(GL_BLEND), blend);
  EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), texture);
  // GL keeps an error until it is asked for, so this also covers the calls made earlier.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // The final proof, as it also catches state that is not queried above.
  EXPECT_EQ(scene(), before);
}

}  // namespace
}  // namespace lanivox

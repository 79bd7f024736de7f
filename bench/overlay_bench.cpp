// The overlay's cost per frame: the scene alone, and the scene with the overlay over it (the
// "PAUSED" caption; the list of keys; a game's score sheet for one and for four players, with
// the last delivery's panel), drawn on a hidden window's GL context at 1024x768 and
// finished (glFinish) each frame. Run from the build folder, where data/ is, on a display:
//   cd build && xvfb-run -a -s "-screen 0 1024x768x24" bench/overlay_bench
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "sim/app/control_state.h"
#include "sim/app/offscreen/gl_offscreen.h"
#include "sim/app/timer_tick.h"
#include "sim/game/game_view.h"
#include "sim/hud/gl/hud_overlay.h"
#include "sim/scene/gl_state.h"
#include "sim/scene/scene.h"
#include "sim/scene/scene_models.h"

namespace lanivox {
namespace {

struct Setup {
  GlOffscreen gl{1024, 768};
  LoadedSceneModels models;
  HudOverlay hud;
  ControlState state;
  World world;
  bool ok = false;

  Setup() {
    std::string error;
    if (!gl.ok() || !loadSceneModels(models)) {
      std::fprintf(stderr, "overlay_bench: no GL context or no data/ here\n");
      return;
    }
    fitViewport(1024, 768);
    setupSceneGlState();
    uploadSceneTextures(models);
    if (!hud.open("data/font.json", error)) {
      std::fprintf(stderr, "overlay_bench: %s\n", error.c_str());
      return;
    }
    startSimulation(state, world, 1);
    ok = true;
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

void drawFrames(benchmark::State& run, const HudFrame& frame) {
  Setup& s = setup();
  if (!s.ok) {
    run.SkipWithError("no GL context, data/ or font");
    return;
  }
  const WorldSnapshot snapshot = snapshotOf(s.world);
  for (auto _ : run) {
    renderScene(s.models.handles, snapshot, s.world.gutterRollPath, SceneView{});
    s.hud.draw(frame);
    glFinish();
  }
}

void BM_Scene(benchmark::State& run) { drawFrames(run, HudFrame{}); }
void BM_SceneAndPaused(benchmark::State& run) { drawFrames(run, HudFrame{{"PAUSED"}, {}}); }
void BM_SceneAndKeys(benchmark::State& run) { drawFrames(run, HudFrame{{"PAUSED"}, HelpOverlay{keyHelp(), 1, 45}}); }

// A game some frames in: strikes and open frames for every player, the last ball's panel up.
HudFrame gameFrame(int players) {
  game::Game game(players);
  for (int i = 0; i < 8 * players; ++i) game.roll(i % 3 == 0 ? 10 : 4);
  game::GameView view = game::viewOf(game);
  view.last.serial = 1;
  view.last.pins = 4;
  view.last.leave = game::PinSet::fromBits(0x3F0);
  view.last.shot = game::ShotReading{false, 2.0f, 18, 3.5};
  HudFrame frame;
  frame.game = view;
  return frame;
}

void BM_SceneAndSheet(benchmark::State& run) { drawFrames(run, gameFrame(1)); }
void BM_SceneAndSheetOfFour(benchmark::State& run) { drawFrames(run, gameFrame(4)); }

BENCHMARK(BM_Scene)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SceneAndSheet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SceneAndSheetOfFour)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SceneAndPaused)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SceneAndKeys)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace lanivox

BENCHMARK_MAIN();

// Frames per second of the scene drawing at 1024x768 with the build's own models, on the GL
// context of a hidden window (under Xvfb: Mesa's software renderer), one frame per iteration,
// finished (glFinish) before the next. Run from the build folder, beside data/:
//
//   cd build && xvfb-run -a -s "-screen 0 1024x768x24" bench/scene_draw_bench
//
// Each view is a world state the camera meets in play; "fps" is frames drawn per second and
// "triangles" the triangles sent per frame. Times are wall-clock: the renderer draws on threads
// of its own. "cpu_ms" is the processor time of the whole process (every thread) per frame,
// the work a frame costs; on a busy machine it stays put while the frame rate drops.
#include <GL/gl.h>
#include <sys/resource.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "sim/app/control_state.h"
#include "sim/app/offscreen/gl_offscreen.h"
#include "sim/app/timer_tick.h"
#include "sim/scene/gl_state.h"
#include "sim/scene/scene.h"
#include "sim/scene/scene_models.h"

namespace lanivox {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Drawing {
  GlOffscreen gl{kWidth, kHeight};
  LoadedSceneModels models;
  bool ready = false;

  Drawing() {
    if (!loadSceneModels(models)) {
      std::fprintf(stderr, "scene_draw_bench: cannot load data/ in the current folder\n");
      return;
    }
    if (!gl.ok()) {
      std::fprintf(stderr, "scene_draw_bench: no GL context: %s\n", gl.error().c_str());
      return;
    }
    fitViewport(kWidth, kHeight);
    setupSceneGlState();
    uploadSceneTextures(models);
    ready = true;
  }
};

Drawing& drawing() {
  static Drawing d;
  return d;
}

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int trianglesOf(const Model* m) {
  int n = 0;
  for (const Mesh& mesh : m->meshes) n += static_cast<int>(mesh.triangleIndices.size());
  return n;
}

// What renderScene sends for this world and view (its own model choices, counted).
int trianglesPerFrame(const SceneModels& m, const WorldSnapshot& w, const SceneView& view) {
  int n = trianglesOf(m.laneModel);
  for (const PinState& pin : w.pins) {
    if (pin.inPlay != 1) continue;
    n += trianglesOf(m.pinModel) + trianglesOf(m.pinShadowModel);
    if (view.showCollisionSpheres == 1)
      n += 2 * trianglesOf(m.collisionSphereModel) + 2 * trianglesOf(m.collisionSphereSmallModel);
  }
  if (w.ball.active == 1)
    n += trianglesOf(m.ballModel) + trianglesOf(m.ballShineModel) +
         trianglesOf(w.ball.gutter == 0 ? m.ballShadowModel : m.gutterShadowModel);
  return n;
}

void drawFrames(benchmark::State& bench, const std::function<void(WorldSnapshot&, SceneView&)>& pose) {
  Drawing& d = drawing();
  if (!d.ready) {
    bench.SkipWithError("no models or no GL context");
    return;
  }
  ControlState state;
  World world;
  startSimulation(state, world, 1);
  WorldSnapshot snapshot = snapshotOf(world);
  SceneView view{45.0f, 0};
  pose(snapshot, view);
  const double cpuBefore = processCpuSeconds();
  for (auto _ : bench) {
    renderScene(d.models.handles, snapshot, world.gutterRollPath, view);
    glFinish();
  }
  const double cpuSeconds = processCpuSeconds() - cpuBefore;
  bench.counters["cpu_ms"] = 1000.0 * cpuSeconds / static_cast<double>(bench.iterations());
  bench.counters["fps"] = benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
  bench.counters["triangles"] = trianglesPerFrame(d.models.handles, snapshot, view);
}

void ballInPit(WorldSnapshot& w) {
  w.ball.x = 25.0f;
  w.ball.y = -10.0f;
  w.ball.z = -32.0f;
  w.ball.phase = 2;
}

void BM_Rack(benchmark::State& s) { drawFrames(s, [](WorldSnapshot&, SceneView&) {}); }
void BM_RackWithSpheres(benchmark::State& s) {
  drawFrames(s, [](WorldSnapshot&, SceneView& v) { v.showCollisionSpheres = 1; });
}
void BM_BallInPit(benchmark::State& s) {
  drawFrames(s, [](WorldSnapshot& w, SceneView&) { ballInPit(w); });
}
void BM_SideWall(benchmark::State& s) {
  drawFrames(s, [](WorldSnapshot& w, SceneView&) {
    ballInPit(w);
    for (PinState& p : w.pins) p.inPlay = 0;
  });
}
void BM_GutterBall(benchmark::State& s) {
  drawFrames(s, [](WorldSnapshot& w, SceneView&) {
    w.ball.x = -21.0f;
    w.ball.z = 20.0f;
    w.ball.gutter = 2;
    w.ball.gutterRoll = 89.0f;
  });
}
void BM_LowView(benchmark::State& s) {
  drawFrames(s, [](WorldSnapshot&, SceneView& v) { v.cameraPitch = 0.0f; });
}
void BM_TopView(benchmark::State& s) {
  drawFrames(s, [](WorldSnapshot&, SceneView& v) { v.cameraPitch = 90.0f; });
}

BENCHMARK(BM_Rack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RackWithSpheres)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BallInPit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SideWall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GutterBall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LowView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TopView)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lanivox

BENCHMARK_MAIN();

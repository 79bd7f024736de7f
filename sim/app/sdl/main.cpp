// lanesim: start-up, the frame loop on the main thread, the 1 ms tick on its own thread, and
// shutdown.
#include <SDL.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "cli/arguments.h"
#include "sim/app/control_state.h"
#include "sim/app/game_session.h"
#include "sim/app/pause_and_help.h"
#include "sim/app/process/standard_streams.h"
#include "sim/app/process/stop_signals.h"
#include "sim/app/sdl/display_loss.h"
#include "sim/app/sdl/display_wait.h"
#include "sim/app/sdl/display_window.h"
#include "sim/app/sdl/exit_codes.h"
#include "sim/app/sdl/message_box.h"
#include "sim/app/sdl/mode_guardian.h"
#include "sim/app/sdl/window_events.h"
#include "sim/app/shell/config_launch.h"
#include "sim/app/shell/display_choice.h"
#include "sim/app/shell/game_log.h"
#include "sim/app/shell/options.h"
#include "sim/app/shell/program_folders.h"
#include "sim/app/shell/run_stats.h"
#include "sim/app/shell/snapshot_buffer.h"
#include "sim/app/shell/tick_thread.h"
#include "sim/app/tick_inputs.h"
#include "sim/app/timer_tick.h"
#include "sim/recording/session_recorder.h"
#include "sim/script/world_hash.h"
#include "sim/instant_replay/instant_replay.h"
#include "sim/model/format/data_folder.h"
#include "sim/hud/describe_hud.h"
#include "sim/hud/gl/hud_overlay.h"
#include "sim/physics/world.h"
#include "sim/scene/scene.h"
#include "sim/scene/scene_models.h"

namespace lanivox {
namespace {

// What the frame needs of an instant replay beyond its world.
struct ReplayFrame {
  bool shown = false;
  int divisor = 1;
  float cameraPitch = 45.0f;
  std::int16_t showCollisionSpheres = 0;
  game::GameView game;
};

class SdlDisplayPlatform : public DisplayPlatform {
 public:
  SdlDisplayPlatform(DisplayWindow& display, ControlState& state, std::string configProgram)
      : display_(display), state_(state), configProgram_(std::move(configProgram)) {}

  // config beside lanesim or installed with it; it writes KTZ.cfg in the current folder.
  ConfigRun runConfigTool() override { return runProgramAndWait(configProgram_.c_str()); }
  bool openDisplayWindow(const char* title, const DisplayRequest& request) override {
    return lanivox::openDisplayWindow(display_, state_, title, request);
  }
  void showMessage(MessageIcon icon, const char* title, const char* text) override {
    lanivox::showMessage(icon, title, text);
  }
  bool stopRequested() override { return lanivox::stopRequested(); }

 private:
  DisplayWindow& display_;
  ControlState& state_;
  std::string configProgram_;
};

// The recording's first lines: the program, when it started (UTC) and the display it played on.
std::string recordingHeader(const LanesimOptions& options, const DisplayWindow& display) {
  char date[32] = "?";
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (gmtime_r(&now, &utc) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(display.window, &width, &height);
  std::string mode = std::to_string(width) + "x" + std::to_string(height);
  SDL_DisplayMode shown{};
  if (options.display != DisplayKind::kWindowed && SDL_GetWindowDisplayMode(display.window, &shown) == 0 &&
      shown.refresh_rate > 0) {
    mode += " at " + std::to_string(shown.refresh_rate) + " Hz";
  }
  const char* kind = options.display == DisplayKind::kWindowed  ? "a window of "
                     : options.display == DisplayKind::kDesktop ? "full screen at the desktop's mode, "
                                                                : "full screen in the switched mode ";
  return "# lanesim " + std::string(cli::version()) + " recording, started " + date + "\n# display: " + kind + mode +
         "\n";
}

// `path` as named from the current folder, for use once --user-folder has left it.
std::string fromCurrentFolder(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

int run(const LanesimOptions& options) {
  // Both files are named from the folder lanesim was started in, and made only once no check can
  // refuse the run any more: status 2, 5 or 7 leaves files of those names as they were (the
  // recording waits for the window, below).
  const auto fromStart = [&](const std::string& path) {
    return path.empty() || !options.userFolder ? path : fromCurrentFolder(path);
  };
  const std::string recordPath = fromStart(options.record);
  const std::string gameLogPath = fromStart(options.gameLog);
  // Only a run that switches the mode has one to restore, and only such runs exclude each other:
  // another on this display keeps it, and this one ends untouched.
  if (options.display == DisplayKind::kModeSwitch) {
    switch (startModeGuardian()) {
      case GuardianStart::kGuarding:
        break;
      case GuardianStart::kTaken:
        return kExitAlreadyRunning;
      case GuardianStart::kStopped:
        return kExitOk;
    }
  } else if (!waitForDisplay()) {
    return kExitOk;  // stopped while the display did not answer
  }
  const ProgramFolders folders = setUpProgramFolders(options);
  if (!folders.error.empty()) {
    std::fprintf(stderr, "lanesim: %s\n", folders.error.c_str());
    return kExitFolderFailed;
  }
  GameLog gameLog;
  if (!gameLogPath.empty()) {
    std::string error;
    if (!gameLog.open(gameLogPath, error)) {
      std::fprintf(stderr, "lanesim: --game-log: %s\n", error.c_str());
      return kExitGameLogFailed;
    }
  }
  endOnLostDisplay();

  // Both live for the whole run; the tick thread and the frame loop share them.
  auto state = std::make_unique<ControlState>();
  auto world = std::make_unique<World>();
  state->quitRequested.store(0);

  // Load the nine models; the first failure ends start-up.
  LoadedSceneModels models;
  if (!loadSceneModels(models)) {
    showMessage(MessageIcon::kError, "Error", "Couldn't load the model data\\model.ms3d");
    return kExitModelLoadFailed;
  }
  const SceneModels& scene = models.handles;

  DisplayWindow display;
  SdlDisplayPlatform platform(display, *state, folders.configProgram);
  switch (selectDisplayMode(platform, "Lanivox", "KTZ.cfg", options.display, options.windowSize)) {
    case DisplayChoice::kWindowOpen:
      break;
    case DisplayChoice::kConfigWaitFailed:
      return kExitConfigWaitFailed;
    case DisplayChoice::kWindowFailed:
      return kExitWindowFailed;
    case DisplayChoice::kStopped:
      return kExitOk;
  }
  // The recording is made only now that the game is played: a run that ends before (a model, the
  // config wait, the window) leaves an earlier file of that name as it was. One that cannot be
  // made is said, and play goes on without it.
  std::unique_ptr<SessionRecorder> recorder;
  if (!recordPath.empty()) {
    recorder = std::make_unique<SessionRecorder>();
    std::string error;
    if (!recorder->open(recordPath, error)) {
      std::fprintf(stderr, "lanesim: --record %s: %s; playing on without a recording\n", options.record.c_str(),
                   error.c_str());
      recorder.reset();
    }
  }

  // Relative mouse mode already holds the cursor at home; the rest of the first rack.
  const auto seed = static_cast<std::uint32_t>(std::time(nullptr));
  startSimulation(*state, *world, seed);
  // Game mode (--game, or G at any time) is played by the tick thread through the controls.
  GameSession game(options.players);
  state->game = &game;
  if (options.game) game.startGame(*world, false);
  // What every tick reads of the input, for the recording and the instant replay (R).
  auto inputs = std::make_unique<TickInputs>();
  auto replay = std::make_unique<InstantReplay>();
  if (recorder) {
    recorder->add(replay::Seed{seed});
    if (options.game) recorder->add(replay::GameMode{options.players});
    else if (options.players != 1) recorder->add(replay::Players{options.players});
    recorder->start(recordingHeader(options, display));
  }
  // Textures need the context, which exists only now.
  uploadSceneTextures(models);
  // The overlay drawn over the scene (pause, help, ...); without its font lanesim plays on with
  // nothing over the scene.
  auto hud = std::make_unique<HudOverlay>();
  std::string hudError;
  if (!hud->open(dataFolder() + "/font.json", hudError)) std::fprintf(stderr, "lanesim: no overlay: %s\n", hudError.c_str());
  game::GameView shownGame;  // the frame's copy of the game, for the overlay
  ReplayCaption replayCaption;
  const HudSources hudSources{state.get(), &shownGame, &replayCaption};

  // The tick thread owns the world from here on; the frame draws from what it publishes.
  auto snapshots = std::make_unique<SnapshotBuffer<WorldSnapshot>>();
  snapshots->publish(snapshotOf(*world));
  auto gameViews = std::make_unique<SnapshotBuffer<game::GameView>>();
  gameViews->publish(game.view(state->tickCount));
  // The games that end, for the log; the tick's watch sees every view it publishes.
  auto gameEnds = std::make_unique<GameEndWatch>();
  auto finishedGames = std::make_unique<SnapshotBuffer<FinishedGames>>();
  // While an instant replay is shown: how it is viewed and its game.
  auto replayFrames = std::make_unique<SnapshotBuffer<ReplayFrame>>();
  const std::array<Quaternion, kGutterRollSteps> gutterRollPath = world->gutterRollPath;
  // With --stats only; the tick thread records its lateness, the frame loop its frames.
  const std::unique_ptr<RunStats> stats = options.stats ? std::make_unique<RunStats>() : nullptr;
  TickThread ticks;
  ticks.start([&](std::int64_t late) {
    if (stats) stats->ticks.record(late);
    const InstantReplay::Tick ran = replay->tick(*state, *world, &game, *inputs);
    if (ran == InstantReplay::Tick::kPaused) return;
    if (ran == InstantReplay::Tick::kLive && recorder) recorder->tick(inputs->events());
    const bool showing = replay->showing();
    const World& shown = showing ? replay->shownWorld() : *world;
    WorldSnapshot& next = snapshots->back();
    next.ball = shown.ball;
    next.pins = shown.pins;
    snapshots->publish();
    game::GameView& view = gameViews->back();
    view = game.view(state->tickCount);
    if (gameEnds->see(view)) finishedGames->publish(gameEnds->finished());
    gameViews->publish();
    ReplayFrame& frame = replayFrames->back();
    frame.shown = showing;
    if (showing) {
      const ControlState& replayed = replay->shownState();
      frame.divisor = replay->divisor();
      frame.cameraPitch = replayed.cameraPitch.load(std::memory_order_relaxed);
      frame.showCollisionSpheres = replayed.showCollisionSpheres.load(std::memory_order_relaxed);
      frame.game = replay->shownGame();
    }
    replayFrames->publish();
  });

  while (state->quitRequested.load(std::memory_order_relaxed) == 0) {
    // SIGINT or SIGTERM: a quit like the player's own.
    if (stopRequested()) state->quitRequested.store(1, std::memory_order_relaxed);
    SDL_Event event;
    if (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        state->quitRequested.store(1, std::memory_order_relaxed);
      } else {
        handleWindowEvent(*state, event);
      }
      continue;
    }
    const game::GameView& gameView = gameViews->latest();
    gameLog.observe(finishedGames->latest());  // the live game only: a replay counts nothing again
    const ReplayFrame& replayFrame = replayFrames->latest();
    shownGame = replayFrame.shown ? replayFrame.game : gameView;
    replayCaption = {replayFrame.shown, replayFrame.divisor, replayFrame.cameraPitch};
    if (state->windowActive.load(std::memory_order_relaxed) == 1) {
      const SceneView view = replayFrame.shown
                                 ? SceneView{replayFrame.cameraPitch, replayFrame.showCollisionSpheres}
                                 : SceneView{state->cameraPitch.load(std::memory_order_relaxed),
                                             state->showCollisionSpheres.load(std::memory_order_relaxed)};
      if (!renderScene(scene, snapshots->latest(), gutterRollPath, view)) {
        state->quitRequested.store(1, std::memory_order_relaxed);
        continue;
      }
      hud->draw(describeHud(hudSources));
      if (stats) stats->frames.frameDrawn(monotonicNowNs());
    }
    presentFrame(display);
  }

  // The tick stops before the context and window go.
  ticks.stop();
  // A game that ended after the last frame looked (the quit came with its last ball) is logged too.
  gameLog.observe(finishedGames->latest());
  // The tick has stopped: this thread ends the recording with the world's hash.
  if (recorder) recorder->finish(replay::worldHash(*state, *world, game.view(state->tickCount)));
  hud.reset();
  // The figures are what --stats asked for: lost on the way out, the run says so and fails.
  bool figuresWritten = true;
  if (stats) {
    stats->frames.finish(monotonicNowNs());
    std::fputs(formatRunStats(stats->ticks, stats->frames).c_str(), stdout);
    figuresWritten = cli::standardOutputWritten("lanesim");
  }
  closeDisplayWindow(display);
  SDL_Quit();
  return figuresWritten ? kExitOk : kExitOutputFailed;
}

}  // namespace
}  // namespace lanivox

int main(int argc, char** argv) {
  lanivox::secureStandardStreams();
  lanivox::installStopSignals();
  const lanivox::ParsedOptions parsed = lanivox::parseLanesimOptions(argc, argv);
  if (parsed.outcome != lanivox::OptionsOutcome::kRun) return lanivox::finishWithoutRunning(parsed);
  return lanivox::run(parsed.options);
}

// lanesim-replay --png on a real GL context (an X server of the test's own), run in the build
// folder beside the generated data/.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return &rgb[3 * (std::size_t(y) * width + x)]; }
};

Picture readPng(const fs::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return {};
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  return picture;
}

// Pixels of the pins' white (bright, colourless) and of the ball's purple. The white is
// counted in the middle half of the picture's width, where our lane's rack stands seen from
// behind the ball: the neighbouring lanes' racks show at the sides.
int countWhite(const Picture& p) {
  int n = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = p.width / 4; x < 3 * p.width / 4; ++x) {
      const unsigned char* c = p.at(x, y);
      n += c[0] > 200 && c[1] > 200 && c[2] > 200;
    }
  }
  return n;
}
int countPurple(const Picture& p) {
  int n = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const unsigned char* c = p.at(x, y);
      n += c[2] > 90 && c[2] > c[1] + 50 && c[0] > c[1] + 20;
    }
  }
  return n;
}

struct ReplayRun {
  int status;
  std::string out;
};

ReplayRun replay(const std::string& arguments, const std::string& script,
                 const std::string& program = REPLAY_PROGRAM) {
  // Of this process: the same tests of another build folder may run beside these.
  const fs::path scriptFile = fs::path(::testing::TempDir()) / ("pictures-" + std::to_string(getpid()) + ".replay");
  std::ofstream(scriptFile) << script;
  const std::string command =
      program + " " + arguments + " " + scriptFile.string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return {WEXITSTATUS(pclose(pipe)), out};
}

const char* kThrow =
    "seed 1\nmouse -100\ntick 130\nmouse 52\ntick 1\ndump\nclick left\ntick 700\ndump\n";

class ScenePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ("lanesim-pictures-" + std::to_string(getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path folder_;
};

TEST_F(ScenePictures, OnePicturePerDumpShowingTheRackAndTheThrow) {
  const ReplayRun run = replay("--png " + folder_.string(), kThrow);
  ASSERT_EQ(run.status, 0) << run.out;
  const Picture racked = readPng(folder_ / "dump-0001.png");
  const Picture struck = readPng(folder_ / "dump-0002.png");
  ASSERT_EQ(racked.width, 1024);
  ASSERT_EQ(racked.height, 768);
  ASSERT_EQ(struck.width, 1024);
  EXPECT_FALSE(fs::exists(folder_ / "dump-0003.png"));

  // Ten standing pins and the ball at the start are plainly there.
  EXPECT_GT(countWhite(racked), 20000);
  EXPECT_GT(countPurple(racked), 3000);
  // 700 ticks later the ball has rolled into the pins and on toward the pit: it looks smaller.
  EXPECT_LT(countPurple(struck), countPurple(racked) / 2);
  EXPECT_NE(racked.rgb, struck.rgb);
}

// The clear colour: where nothing at all was drawn.
bool isVoid(const unsigned char* c) { return c[0] <= 2 && c[1] <= 2 && c[2] <= 2; }

int voidPixelsIn(const Picture& p, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += isVoid(p.at(x, y));
  return n;
}

// A hook that ends with the ball settled in the pit beside the side wall (the camera follows
// it to x = 25), seen at 45 degrees, lowered to level, and from straight above.
const char* kSideWallThrow =
    "seed 1\nclick left\ntick 100\nmouse -20\ntick 1900\ndump\n"
    "press add\ntick 450\nrelease add\ndump\n"
    "press subtract\ntick 900\nrelease subtract\ndump\n";

TEST_F(ScenePictures, NoVoidAroundTheLaneAfterASideWallThrow) {
  const ReplayRun run = replay("--png " + folder_.string(), kSideWallThrow);
  ASSERT_EQ(run.status, 0) << run.out;
  ASSERT_NE(run.out.find("\"x\":25.0,"), std::string::npos) << "the ball settled beside the wall: " << run.out;
  for (const char* name : {"dump-0001.png", "dump-0002.png", "dump-0003.png"}) {
    const Picture p = readPng(folder_ / name);
    ASSERT_EQ(p.width, 1024) << name;
    const int s = 64;  // each corner's square
    EXPECT_EQ(voidPixelsIn(p, 0, 0, s, s), 0) << name << " top left";
    EXPECT_EQ(voidPixelsIn(p, p.width - s, 0, s, s), 0) << name << " top right";
    EXPECT_EQ(voidPixelsIn(p, 0, p.height - s, s, s), 0) << name << " bottom left";
    EXPECT_EQ(voidPixelsIn(p, p.width - s, p.height - s, s, s), 0) << name << " bottom right";
    EXPECT_LT(voidPixelsIn(p, 0, 0, p.width, p.height), p.width * p.height / 1000) << name << " anywhere";
  }
}

double meanBrightness(const Picture& p, int x0, int y0, int w, int h) {
  double sum = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) sum += p.at(x, y)[0] + p.at(x, y)[1] + p.at(x, y)[2];
  return sum / (3.0 * w * h);
}

// The deck below the ball, seen level and from straight above: lit alike, neither dim nor
// burnt out.
TEST_F(ScenePictures, TheLaneKeepsItsLightAtEveryPitch) {
  const ReplayRun run = replay("--png " + folder_.string(),
                               "seed 1\npress add\ntick 450\nrelease add\ndump\n"
                               "press subtract\ntick 450\nrelease subtract\ndump\n"
                               "press subtract\ntick 450\nrelease subtract\ndump\n");
  ASSERT_EQ(run.status, 0) << run.out;
  double brightness[3];
  for (int i = 0; i < 3; ++i) {
    const Picture p = readPng(folder_ / ("dump-000" + std::to_string(i + 1) + ".png"));
    ASSERT_EQ(p.width, 1024);
    // A strip of deck right under the ball, clear of it, at every pitch.
    brightness[i] = meanBrightness(p, 300, 740, 424, 24);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(brightness[i], 110.0) << "pitch " << 45 * i;
    EXPECT_LT(brightness[i], 235.0) << "pitch " << 45 * i;
  }
  EXPECT_GT(std::min(brightness[0], brightness[2]), 0.8 * std::max(brightness[0], brightness[2]))
      << "level " << brightness[0] << ", from above " << brightness[2];
}

TEST_F(ScenePictures, PicturesDoNotChangeTheSimulation) {
  const ReplayRun plain = replay("", kThrow);
  const ReplayRun drawn = replay("--png " + folder_.string(), kThrow);
  ASSERT_EQ(drawn.status, 0) << drawn.out;
  EXPECT_EQ(plain.out, drawn.out);
}

// With no display at all, in a shell without XDG_RUNTIME_DIR (root's), the pictures are drawn
// offscreen, the same as on the X server, and no library's warning reaches standard error.
TEST_F(ScenePictures, WithoutADisplayTheSamePicturesAndNoWarning) {
  const ReplayRun onX = replay("--png " + folder_.string(), kThrow);
  ASSERT_EQ(onX.status, 0) << onX.out;
  const fs::path headless = folder_.string() + "-headless";
  const ReplayRun alone = replay("--png " + headless.string(), kThrow,
                                 std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR ") + REPLAY_PROGRAM);
  const Picture racked = readPng(headless / "dump-0001.png");
  const Picture struck = readPng(headless / "dump-0002.png");
  fs::remove_all(headless);
  ASSERT_EQ(alone.status, 0) << alone.out;
  EXPECT_TRUE(alone.out == onX.out) << "only the JSON lines, nothing on standard error: "
                                    << alone.out.substr(0, alone.out.find("{\"tick\""));
  EXPECT_EQ(racked.rgb, readPng(folder_ / "dump-0001.png").rgb);
  EXPECT_EQ(struck.rgb, readPng(folder_ / "dump-0002.png").rgb);
  EXPECT_GT(countWhite(racked), 20000);
}

// The models are the ones beside the program (or installed with it), wherever it is started.
TEST_F(ScenePictures, ModelsComeFromBesideTheProgramNotTheCurrentFolder) {
  const fs::path elsewhere = fs::path(::testing::TempDir()) / ("no-data-here-" + std::to_string(getpid()));
  fs::remove_all(elsewhere);
  fs::create_directories(elsewhere / "bin");
  const fs::path before = fs::current_path();
  fs::current_path(elsewhere);
  const ReplayRun found = replay("--png " + folder_.string(), kThrow);
  // A copy of the program with no data beside it, started where the build's data is.
  const fs::path lonely = elsewhere / "bin" / "lanesim-replay";
  fs::copy_file(REPLAY_PROGRAM, lonely);
  fs::current_path(fs::path(REPLAY_PROGRAM).parent_path());
  const ReplayRun missing = replay("--png " + folder_.string() + "-missing", kThrow, lonely.string());
  fs::current_path(before);
  fs::remove_all(elsewhere);

  EXPECT_EQ(found.status, 0) << found.out;
  EXPECT_GT(countWhite(readPng(folder_ / "dump-0001.png")), 20000);
  EXPECT_NE(missing.status, 0);
  EXPECT_FALSE(fs::exists(folder_.string() + "-missing")) << "a run that cannot draw leaves no folder behind";
  EXPECT_NE(missing.out.find("cannot load the models from " + (elsewhere / "bin" / "data").string()),
            std::string::npos)
      << missing.out;
}

// --fps: a picture every 1/N s of simulated time, numbered from 0 for a video; each one is what
// a dump at its tick draws, also while an instant replay is shown.
TEST_F(ScenePictures, FramesEveryTwentiethOfASecondAtTheAskedSize) {
  // A dump at tick 600 (frame 12 at 20 frames a second) and, in a replay, at tick 2000 + 1 + 399
  // (frame 48): the last frame comes at tick 2400.
  const std::string script = "seed 1\nmouse -100\ntick 130\nmouse 52\ntick 1\nclick left\ntick 469\ndump\n"
                             "tick 1400\npress r\ntick 1\nrelease r\ntick 399\ndump\n";
  const ReplayRun run = replay("--png " + folder_.string() + " --fps 20 --size 320x200", script);
  ASSERT_EQ(run.status, 0) << run.out;
  std::vector<std::string> frames;
  for (const auto& item : fs::directory_iterator(folder_)) {
    const std::string name = item.path().filename().string();
    if (name.starts_with("frame-")) frames.push_back(name);
  }
  std::sort(frames.begin(), frames.end());
  ASSERT_EQ(frames.size(), 49u);  // ticks 0, 50, ..., 2400
  EXPECT_EQ(frames.front(), "frame-000000.png");
  EXPECT_EQ(frames.back(), "frame-000048.png");
  const Picture first = readPng(folder_ / "frame-000000.png");
  EXPECT_EQ(first.width, 320);
  EXPECT_EQ(first.height, 200);
  EXPECT_EQ(readPng(folder_ / "dump-0001.png").width, 320);
  EXPECT_EQ(readPng(folder_ / "frame-000012.png").rgb, readPng(folder_ / "dump-0001.png").rgb);
  EXPECT_EQ(readPng(folder_ / "frame-000048.png").rgb, readPng(folder_ / "dump-0002.png").rgb);
  EXPECT_NE(readPng(folder_ / "frame-000011.png").rgb, readPng(folder_ / "frame-000012.png").rgb);
}

TEST_F(ScenePictures, FramesAndSizesNeedPngAndSaneNumbers) {
  const struct {
    std::string arguments;
    std::string error;
  } cases[] = {
      {"--fps 25", "lanesim-replay: --fps needs --png DIR"},
      {"--size 800x600", "lanesim-replay: --size needs --png DIR"},
      {"--png " + folder_.string() + " --fps 0", "lanesim-replay: --fps: "},
      {"--png " + folder_.string() + " --fps 1001", "lanesim-replay: --fps: "},
      {"--png " + folder_.string() + " --size 800", "lanesim-replay: --size: "},
      {"--png " + folder_.string() + " --size 5000x100", "lanesim-replay: --size: "},
  };
  for (const auto& c : cases) {
    const ReplayRun run = replay(c.arguments, kThrow);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_TRUE(run.out.starts_with(c.error)) << c.arguments << ": " << run.out;
    EXPECT_FALSE(fs::exists(folder_)) << c.arguments;
  }
}

TEST_F(ScenePictures, AnEmptyFolderNameIsABadCommandLine) {
  const ReplayRun run = replay("--png ''", kThrow);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "lanesim-replay: --png needs a folder, not an empty name\n");
}

// A folder that exists but takes no file (a read-only file system; for a user who is not root,
// its mode) is found before the first command runs: no JSON goes out.
TEST_F(ScenePictures, AnUnwritableFolderIsFoundBeforeRunning) {
  fs::create_directories(folder_);
  bool mounted = false;
  if (::geteuid() == 0) {
    mounted = ::mount("lanivox-test", folder_.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    if (!mounted) GTEST_SKIP() << "root, and cannot mount a read-only tmpfs: " << std::strerror(errno);
  } else {
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  }
  const ReplayRun run = replay("--png " + folder_.string(), kThrow);
  if (mounted) ::umount2(folder_.c_str(), MNT_DETACH);
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("lanesim-replay: --png: cannot write into " + folder_.string()), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("{\"tick\""), std::string::npos) << "JSON went out before the folder was checked";
}

// A run that cannot draw leaves no folder behind, nor any missing parent it made on the way: a
// program whose data/ lacks the font, and (for root) a file system with room for the folders
// but for no file in them.
TEST_F(ScenePictures, ARunThatCannotDrawLeavesNoFolderItMadeBehind) {
  const fs::path bin = folder_ / "bin";
  fs::create_directories(bin / "data");
  fs::copy_file(REPLAY_PROGRAM, bin / "lanesim-replay");
  for (const auto& item : fs::directory_iterator(fs::path(REPLAY_PROGRAM).parent_path() / "data")) {
    if (item.path().filename() != "font.json") fs::create_symlink(item.path(), bin / "data" / item.path().filename());
  }
  const ReplayRun noFont =
      replay("--png " + (folder_ / "out" / "pictures").string(), kThrow, (bin / "lanesim-replay").string());
  EXPECT_EQ(noFont.status, 1) << noFont.out;
  EXPECT_NE(noFont.out.find("lanesim-replay: --png: cannot load the font"), std::string::npos) << noFont.out;
  EXPECT_FALSE(fs::exists(folder_ / "out")) << "the folder or its parent was left behind";

  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to mount a small file system";
  const fs::path small = folder_ / "small";
  fs::create_directories(small);
  // Inodes for its root and two folders: making a/b works, a file in it does not.
  if (::mount("lanivox-test", small.c_str(), "tmpfs", 0, "size=64k,nr_inodes=3") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
  const ReplayRun full = replay("--png " + (small / "a" / "b").string(), kThrow);
  const bool left = fs::exists(small / "a");
  ::umount2(small.c_str(), MNT_DETACH);
  EXPECT_EQ(full.status, 1) << full.out;
  EXPECT_NE(full.out.find("lanesim-replay: --png: cannot write into " + (small / "a" / "b").string()),
            std::string::npos)
      << full.out;
  EXPECT_FALSE(left) << "the folders made for the pictures were left behind";
}

// SIGINT and SIGTERM end a run that draws as they end one that does not: at once, by the signal.
TEST_F(ScenePictures, SignalsEndARunThatDraws) {
  const fs::path script = fs::path(::testing::TempDir()) / ("endless-" + std::to_string(::getpid()) + ".replay");
  std::ofstream(script) << "dump\ntick 1000000000000\n";
  for (const int signal : {SIGTERM, SIGINT}) {
    fs::remove_all(folder_);
    const pid_t child = ::fork();
    if (child == 0) {
      // Whatever the test runner ignores, the program starts with the usual dispositions.
      std::signal(SIGINT, SIG_DFL);
      std::signal(SIGTERM, SIG_DFL);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::execl(REPLAY_PROGRAM, REPLAY_PROGRAM, "--png", folder_.c_str(), script.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // The first picture shows that the drawing has started (SDL is up); then the endless ticks.
    for (int i = 0; i < 600 && !fs::exists(folder_ / "dump-0001.png"); ++i) ::usleep(50'000);
    EXPECT_TRUE(fs::exists(folder_ / "dump-0001.png"));
    ::kill(child, signal);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 200 && (done = ::waitpid(child, &status, WNOHANG)) == 0; ++i) ::usleep(50'000);
    if (done == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << "signal " << signal << " did not end the run";
      continue;
    }
    EXPECT_TRUE(WIFSIGNALED(status)) << "signal " << signal << ", status " << status;
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), signal);
    }
  }
}

}  // namespace

namespace {

// Light, nearly colourless pixels in the band across the top where the score sheet goes.
int sheetLight(const Picture& p) {
  int n = 0;
  for (int y = 10; y < 80; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const unsigned char* c = p.at(x, y);
      n += c[0] > 220 && c[1] > 220 && c[2] > 210;
    }
  }
  return n;
}

TEST_F(ScenePictures, AGameDrawsItsScoreSheetAcrossTheTop) {
  const fs::path plain = folder_ / "plain";
  const fs::path game = folder_ / "game";
  ASSERT_EQ(replay("--png " + plain.string(), "dump\n").status, 0);
  const ReplayRun run = replay("--png " + game.string(), "game 2\ndump\nclick left\ntick 1500\nclick left\ntick 1\ndump\n");
  ASSERT_EQ(run.status, 0) << run.out;
  const Picture without = readPng(plain / "dump-0001.png");
  const Picture with = readPng(game / "dump-0001.png");
  const Picture after = readPng(game / "dump-0002.png");
  ASSERT_EQ(with.width, 1024);
  EXPECT_LT(sheetLight(without), 2000) << "no sheet without a game";
  EXPECT_GT(sheetLight(with), 40000) << "the sheet's boxes";
  // After the first ball the feedback panel (dark, at the left under the sheet) is up.
  int darkLeft = 0;
  for (int y = 110; y < 250; ++y)
    for (int x = 15; x < 150; ++x) {
      const unsigned char* c = after.at(x, y);
      darkLeft += c[0] < 40 && c[1] < 50 && c[2] > c[0] && c[2] < 80;
    }
  EXPECT_GT(darkLeft, 5000) << "the delivery's panel";
}

}  // namespace

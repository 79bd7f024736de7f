// lanesim-inspect reports what the simulation would load: a texture name that leads out of the
// data folder is refused even where a file of that name is there and decodes, names print with
// control characters escaped, and a FIFO as a model or texture is refused without waiting.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/model/format/bmp_writer.h"
#include "sim/model/format/ms3d_writer.h"

namespace lanivox {
namespace {

namespace fs = std::filesystem;

struct Output {
  int status = -1;
  std::string out;
};

Output inspect(const std::string& arguments) {
  Output run;
  // Standard error joins the pipe first, so that an argument may still send standard output elsewhere.
  const std::string command = std::string(LANIVOX_INSPECT) + " 2>&1 " + arguments;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class Inspect : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("lanivox-inspect-" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "models");
    const std::vector<std::uint8_t> rgb(3 * 2 * 2, 200);
    ASSERT_TRUE(writeBmp24((folder_ / "outside.bmp").string(), 2, 2, rgb));
    ASSERT_TRUE(writeBmp24((folder_ / "models" / "inside.bmp").string(), 2, 2, rgb));
    ASSERT_EQ(::mkfifo((folder_ / "models" / "fifo.bmp").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((folder_ / "models" / "fifo.ms3d").c_str(), 0644), 0);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(Inspect, ReportsTexturesAsTheSimulationLoadsThem) {
  PlainModel model;
  const std::string absolute = (folder_ / "models" / "inside.bmp").string();
  for (const std::string name : {"inside.bmp", "../outside.bmp", absolute.c_str(), "fifo.bmp", "a\nb\x1b.bmp"}) {
    Material material;
    material.textureFile = name;
    model.materials.push_back(material);
  }
  const fs::path file = folder_ / "models" / "m.ms3d";
  ASSERT_TRUE(writeMs3dFile(file.string(), model));
  const Output run = inspect(file.string());
  EXPECT_EQ(run.status, 0) << run.out;
  const std::string lines[] = {
      "  material 0: texture \"inside.bmp\": ok, 2 x 2, 24 bpp\n",
      "  material 1: texture \"../outside.bmp\": refused: leads out of the data folder",
      "  material 2: texture \"" + absolute + "\": refused: an absolute path",
      "  material 3: texture \"fifo.bmp\": exists (" + (folder_ / "models" / "fifo.bmp").string() +
          "), does not load: a FIFO, not a regular file: drawn untextured\n",
      "  material 4: texture \"a\\nb\\x1b.bmp\": missing (",
  };
  for (const std::string& line : lines) EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

TEST_F(Inspect, AFifoModelIsRefusedAtOnce) {
  const Output run = inspect((folder_ / "models" / "fifo.ms3d").string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("fifo.ms3d: refused: cannot open the file (a FIFO, not a regular file)"), std::string::npos)
      << run.out;
}

// A BMP named on the command line that is missing or not a regular file is said to be so, as a
// model is, and only bytes that do not decode are called not a BMP.
TEST_F(Inspect, ABmpThatCannotBeOpenedIsNotCalledUndecodable) {
  const fs::path missing = folder_ / "models" / "missing.bmp";
  const fs::path fifo = folder_ / "models" / "fifo.bmp";
  const fs::path garbage = folder_ / "models" / "garbage.bmp";
  std::ofstream(garbage) << "not a picture at all";
  const Output run = inspect(missing.string() + " " + fifo.string() + " " + garbage.string());
  EXPECT_EQ(run.status, 1);
  const std::string lines[] = {
      missing.string() + ": refused: cannot open the file (No such file or directory)\n",
      fifo.string() + ": refused: cannot open the file (a FIFO, not a regular file)\n",
      garbage.string() + ": refused: not a BMP the loader can decode (not a BMP file (no BM signature))\n",
  };
  for (const std::string& line : lines) EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

TEST_F(Inspect, CommandLine) {
  struct Case {
    const char* arguments;
    int status;
    const char* output;
  };
  const Case cases[] = {
      {"", 2, "lanesim-inspect: no FILE given (see --help)\n"},
      {"--bogus", 2, "lanesim-inspect: unknown option '--bogus' (see --help)\n"},
      {"--version", 0, "lanesim-inspect 1."},
      {"--help", 0, "Usage: lanesim-inspect FILE..."},
  };
  for (const Case& c : cases) {
    const Output run = inspect(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.out.rfind(c.output, 0), 0u) << c.arguments << ": " << run.out;
  }
  if (::access("/dev/full", W_OK) == 0) {
    const Output full = inspect(std::string(LANIVOX_INSPECT_SAMPLE) + " >/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.out, "lanesim-inspect: cannot write to standard output\n");
  }
}

}  // namespace
}  // namespace lanivox

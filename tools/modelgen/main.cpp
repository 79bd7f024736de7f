// modelgen OUTDIR: writes the nine MS3D models and their BMP textures into OUTDIR.
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "cli/arguments.h"

#include "sim/model/format/bmp_writer.h"
#include "sim/model/format/ms3d_writer.h"
#include "tools/modelgen/models.h"

namespace {

constexpr const char* kProgram = "modelgen";
constexpr const char* kUsage =
    "modelgen OUTDIR\n"
    "Writes the simulation's nine MS3D models and their BMP textures into OUTDIR (made when\n"
    "missing).\n"
    "Exit status: 0 done, 1 a file (or standard output, for --help and --version) could not be\n"
    "written, 2 a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Arguments are taken left to right and the first option met ends the run, so a --help placed
    // after an unknown option is never reached, and no directory has been made yet.
    if (const auto status = lanivox::cli::standardOption(arg, kProgram, kUsage)) return *status;
    // This also catches a lone "-"; a directory whose name starts with a dash has to be given as
    // ./-name.
    if (arg.starts_with("-"))
      return lanivox::cli::unknownOption(kProgram, arg);
    args.push_back(arg);
  }
  // An empty OUTDIR is refused because joining it with a file name gives the bare name, which
  // would mean the current directory.
  if (args.size() != 1 || args[0].empty()) return lanivox::cli::usageError(kProgram, lanivox::cli::seeHelp("needs one OUTDIR"));
  const std::filesystem::path out(args[0]);
  std::error_code error;
  // With the error_code overload a failure is reported below instead of thrown, and a directory
  // that already exists is no error.
  std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "modelgen: cannot make %s: %s\n", out.c_str(), error.message().c_str());
    return 1;
  }

  // A failed write is counted and the loops go on, so one run names every file that could not be
  // written.
  int failures = 0;
  for (const auto& [name, model] : lanivox::modelgen::buildModels())
    if (!lanivox::writeMs3dFile((out / name).string(), model)) {
      std::fprintf(stderr, "modelgen: cannot write %s\n", (out / name).c_str());
      ++failures;
    }
  for (const auto& [name, image] : lanivox::modelgen::buildImages())
    if (!lanivox::writeBmp24((out / name).string(), image.width, image.height, image.rgb)) {
      std::fprintf(stderr, "modelgen: cannot write %s\n", (out / name).c_str());
      ++failures;
    }
  return failures == 0 ? 0 : 1;
}

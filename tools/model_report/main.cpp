// lanesim-inspect FILE...: what the simulation's reader makes of MS3D models and BMP textures.
//
// For an MS3D file: version, counts, bounding box, groups with their material indices, and
// materials with their texture names and whether each texture exists under the model's folder
// and decodes. For a BMP: its size and the bit depth it was decoded at. A file the reader
// refuses gets one line saying which check failed and where; the exit status is then 1.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "files/regular_file.h"
#include "sim/model/bmp_loader.h"
#include "sim/model/format/ms3d_reader.h"
#include "sim/model/format/texture_path.h"

namespace {

namespace fs = std::filesystem;
using namespace lanivox;

bool endsWith(std::string s, const char* suffix) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const std::size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

bool inspectBmp(const char* path) {
  const std::string name = cli::printable(path);
  // Read as the simulation reads it, so that a file that is missing or not a regular file is
  // told apart from one the decoder refuses.
  files::ReadResult read = files::readRegularFile(path, kMaxBmpFileSize);
  if (!read) {
    const bool opened = read.fault != files::ReadFault::cannotOpen && read.fault != files::ReadFault::notRegular;
    std::printf("%s: refused: %s (%s)\n", name.c_str(), opened ? "cannot read the file" : "cannot open the file",
                read.reason.c_str());
    return false;
  }
  int bits = 0;
  std::string whyNot;
  std::optional<BmpImage> image = decodeBmp(read.bytes, &bits, &whyNot);
  if (!image) {
    std::printf("%s: refused: not a BMP the loader can decode (%s)\n", name.c_str(), whyNot.c_str());
    return false;
  }
  std::printf("%s: BMP %d x %d, decoded at %d bits per pixel\n", name.c_str(), image->width, image->height, bits);
  return true;
}

// Textures are named relative to the data folder, which is the folder that holds the model, and
// are looked up there exactly as the simulation looks them up in data/.
std::string textureStatus(const fs::path& folder, const std::string& name) {
  if (name.empty()) return "no texture";
  const TexturePath where = texturePathFor(folder.string(), name);
  if (!where) return "refused: " + where.refusal + ": drawn untextured";
  const std::string path = cli::printable(where.path);
  std::error_code error;
  const fs::file_status status = fs::status(where.path, error);
  if (!fs::exists(status)) return "missing (" + path + "): drawn untextured";
  int bits = 0;
  std::string whyNot;
  std::optional<BmpImage> image = loadBmp(where.path.c_str(), &bits, &whyNot);
  if (!image) return "exists (" + path + "), does not load: " + whyNot + ": drawn untextured";
  return "ok, " + std::to_string(image->width) + " x " + std::to_string(image->height) + ", " + std::to_string(bits) +
         " bpp";
}

bool inspectMs3d(const char* path) {
  PlainModel m;
  const Ms3dReadResult r = readMs3dFile(path, nullptr, m);
  const std::string name = cli::printable(path);
  if (!r) {
    std::printf("%s: refused: %s\n", name.c_str(), describe(r).c_str());
    return false;
  }
  std::printf("%s: MS3D version %d, %d vertices, %d triangles, %d groups, %d materials\n", name.c_str(), r.version,
              m.vertexCount(), m.triangleCount(), m.meshCount(), m.materialCount());
  if (!m.vertices.empty()) {
    std::array<float, 3> lo = m.vertices[0].position, hi = lo;
    for (const Vertex& v : m.vertices)
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v.position[k]), hi[k] = std::max(hi[k], v.position[k]);
    std::printf("  bounds x %.3f .. %.3f, y %.3f .. %.3f, z %.3f .. %.3f\n", lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
  }
  for (std::size_t g = 0; g < m.meshes.size(); ++g)
    std::printf("  group %zu: %d triangles, material %d\n", g, m.meshes[g].triangleCount(), m.meshes[g].materialIndex);
  const fs::path folder = fs::path(path).parent_path();
  for (std::size_t i = 0; i < m.materials.size(); ++i) {
    const Material& mat = m.materials[i];
    std::printf("  material %zu: texture \"%s\": %s\n", i, cli::printable(mat.textureFile).c_str(),
                textureStatus(folder, mat.textureFile).c_str());
  }
  return true;
}

constexpr const char* kProgram = "lanesim-inspect";
constexpr const char* kUsage =
    "lanesim-inspect FILE...\n"
    "Prints what the simulation's reader makes of MS3D models and BMP textures (by the .bmp\n"
    "ending). Exit status: 0 all files good, 1 a file refused or standard output could not be\n"
    "written, 2 a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> paths;
  bool onlyFiles = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!onlyFiles && arg == "--") {
      onlyFiles = true;
    } else if (!onlyFiles && arg.starts_with("-") && arg != "-") {
      if (const auto status = cli::standardOption(arg, kProgram, kUsage)) return *status;
      return cli::unknownOption(kProgram, arg);
    } else {
      paths.push_back(argv[i]);
    }
  }
  if (paths.empty()) return cli::usageError(kProgram, cli::seeHelp("no FILE given"));
  bool allGood = true;
  for (const char* path : paths) allGood = (endsWith(path, ".bmp") ? inspectBmp(path) : inspectMs3d(path)) && allGood;
  if (!cli::standardOutputWritten(kProgram)) return 1;
  return allGood ? 0 : 1;
}

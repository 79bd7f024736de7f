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

#include "sim/model/bmp_loader.h"
#include "sim/model/format/ms3d_reader.h"

namespace {

namespace fs = std::filesystem;
using namespace lanivox;

bool endsWith(std::string s, const char* suffix) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const std::size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

bool inspectBmp(const char* path) {
  int bits = 0;
  std::optional<BmpImage> image = loadBmp(path, &bits);
  if (!image) {
    std::printf("%s: refused: not a BMP the loader can decode\n", path);
    return false;
  }
  std::printf("%s: BMP %d x %d, decoded at %d bits per pixel\n", path, image->width, image->height, bits);
  return true;
}

// Textures are named relative to the data folder, which is the folder that holds the model.
std::string textureStatus(const fs::path& folder, const std::string& name) {
  if (name.empty()) return "no texture";
  const fs::path path = folder / name;
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return "missing (" + path.string() + ")";
  int bits = 0;
  std::optional<BmpImage> image = loadBmp(path.c_str(), &bits);
  if (!image) return "exists, does not decode: drawn untextured";
  return "ok, " + std::to_string(image->width) + " x " + std::to_string(image->height) + ", " + std::to_string(bits) +
         " bpp";
}

bool inspectMs3d(const char* path) {
  PlainModel m;
  const Ms3dReadResult r = readMs3dFile(path, nullptr, m);
  if (!r) {
    std::printf("%s: refused: %s\n", path, describe(r).c_str());
    return false;
  }
  std::printf("%s: MS3D version %d, %d vertices, %d triangles, %d groups, %d materials\n", path, r.version,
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
    std::printf("  material %zu: texture \"%s\": %s\n", i, mat.textureFile.c_str(), textureStatus(folder, mat.textureFile).c_str());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE...   (MS3D models and BMP images)\n", argv[0]);
    return 2;
  }
  bool allGood = true;
  for (int i = 1; i < argc; ++i) allGood = (endsWith(argv[i], ".bmp") ? inspectBmp(argv[i]) : inspectMs3d(argv[i])) && allGood;
  return allGood ? 0 : 1;
}

/*
 * Judges a texture name by its text alone, one part between slashes at a time, and joins it to the
 * folder only when no check has refused it; a refused name leaves path empty.
 */
#include "sim/model/format/texture_path.h"

#include <string_view>

namespace lanivox {

TexturePath texturePathFor(const std::string& dataFolder, const std::string& name) {
  TexturePath result;
  if (name.empty()) {
    result.refusal = "no texture";
    return result;
  }
  if (name.front() == '/') {
    result.refusal = "an absolute path; textures are looked up in the data folder only";
    return result;
  }
  std::string_view rest(name);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    // The whole part is compared, so "a/../b" is refused while "a..b/c" passes.
    if (part == "..") {
      result.refusal = "leads out of the data folder (..); textures are looked up in the data folder only";
      return result;
    }
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  result.path = dataFolder.empty() ? name : dataFolder + "/" + name;
  return result;
}

}  // namespace lanivox

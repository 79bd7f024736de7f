// Where a material's texture is looked up: inside the data folder, and nowhere else.
#pragma once

#include <string>

namespace lanivox {

struct TexturePath {
  std::string path;     // dataFolder/name, when the name is allowed
  std::string refusal;  // otherwise why not ("an absolute path", …); empty when allowed

  explicit operator bool() const { return refusal.empty(); }
};

// A texture name is a relative path below the data folder: names that start with '/' and names
// with a ".." part are refused, whatever the file system holds. Subfolders are allowed.
// An empty name means no texture; it is refused too ("no texture").
TexturePath texturePathFor(const std::string& dataFolder, const std::string& name);

}  // namespace lanivox

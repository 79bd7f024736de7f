// The nine models of the simulation and the textures they name.
//
// One unit is about an inch. Origins follow the drawing: the pin's is 7.5 above its base, the
// ball's at its centre, the shadows' on the plane they lie in, the lane's at the deck surface.
#pragma once

#include <string>
#include <vector>

#include "sim/model/format/model.h"
#include "tools/modelgen/images.h"
#include "tools/modelgen/shapes.h"

namespace lanivox::modelgen {

struct NamedModel {
  std::string fileName;
  PlainModel model;
};

struct NamedImage {
  std::string fileName;
  Image image;
};

std::vector<NamedModel> buildModels();
std::vector<NamedImage> buildImages();

// The pin's lathe profile with its base at y = 0 (the neighbouring lanes' racks stand on it).
std::vector<ProfilePoint> pinStandingProfile();

}  // namespace lanivox::modelgen

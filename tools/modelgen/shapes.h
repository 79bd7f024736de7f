// The few shapes the models are made of: surfaces of revolution, spheres, discs, flat panels.
#pragma once

#include <functional>
#include <vector>

#include "tools/modelgen/model_builder.h"

namespace lanivox::modelgen {

// One point of a lathe profile: radius from the axis at height y, the outward normal in the
// (radius, y) plane, and the t coordinate of that ring.
struct ProfilePoint {
  float r;
  float y;
  float nr = 0.0f;
  float ny = 0.0f;
  float t = 0.0f;
};

// Fills nr/ny from the profile's slope (smooth normals), and t from the height range.
void smoothProfile(std::vector<ProfilePoint>& profile);

// Turns the profile about the y axis in `segments` steps; s runs once around.
void addLathe(ModelBuilder& b, const std::vector<ProfilePoint>& profile, int segments);

// Profile of a sphere of `radius` about the origin, pole to pole, with radial normals.
std::vector<ProfilePoint> sphereProfile(float radius, int stacks);

// A disc facing up at height y, texture mapped flat over its square: (s, t) = (0.5, 0.5) at
// the centre, 0 and 1 at the rim.
void addDisc(ModelBuilder& b, float radius, float y, int segments);

// A flat rectangle a-b-c-d (in order around it), cut into nu x nv quads; texture coordinates
// come from `uv` at each point.
void addPanel(ModelBuilder& b, const Vec3& a, const Vec3& bCorner, const Vec3& c, const Vec3& d, const Vec3& normal,
              int nu, int nv, const std::function<std::array<float, 2>(const Vec3&)>& uv);

}  // namespace lanivox::modelgen

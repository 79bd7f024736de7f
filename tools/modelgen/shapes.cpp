// Shape construction for the generated models.
#include "tools/modelgen/shapes.h"

#include <cmath>
#include <numbers>

namespace lanivox::modelgen {

// Works in place: only nr, ny and t are written, while the slopes come from r and y, so earlier
// results don't disturb later points. The profile must run from bottom to top for the normals to
// point outward, its ends must differ in height, and a point's two neighbours must not coincide,
// or a division by zero follows.
void smoothProfile(std::vector<ProfilePoint>& p) {
  const float bottom = p.front().y;
  const float top = p.back().y;
  for (std::size_t i = 0; i < p.size(); ++i) {
    // An end point stands in for its own missing neighbour, which gives a one-sided slope. A base
    // going from radius 0 to 1 at one height has dr = 1 and dy = 0, so its normal is (0, -1),
    // straight down.
    const ProfilePoint& before = p[i == 0 ? 0 : i - 1];
    const ProfilePoint& after = p[i + 1 == p.size() ? i : i + 1];
    // The tangent (dr, dy) turned a quarter outward is (dy, -dr).
    float nr = after.y - before.y;
    float ny = -(after.r - before.r);
    const float length = std::sqrt(nr * nr + ny * ny);
    p[i].nr = nr / length;
    p[i].ny = ny / length;
    p[i].t = (p[i].y - bottom) / (top - bottom);
  }
}

// The last strip ends at j = segments with s = 1, not back at 0, so the texture is not run
// backwards across the seam.
void addLathe(ModelBuilder& b, const std::vector<ProfilePoint>& profile, int segments) {
  auto corner = [&](const ProfilePoint& p, int j) {
    const float a = 2.0f * std::numbers::pi_v<float> * float(j) / float(segments);
    const float sa = std::sin(a);
    const float ca = std::cos(a);
    return Corner{{p.r * sa, p.y, p.r * ca}, {p.nr * sa, p.ny, p.nr * ca}, float(j) / float(segments), p.t};
  };
  // Each pair of neighbouring rings makes one band: 23 points and 24 segments give 22 * 24 = 528
  // quads. Writing i + 1 < size keeps an empty profile from wrapping below zero.
  for (std::size_t i = 0; i + 1 < profile.size(); ++i)
    for (int j = 0; j < segments; ++j)
      b.addQuad(corner(profile[i], j), corner(profile[i], j + 1), corner(profile[i + 1], j + 1),
                corner(profile[i + 1], j));
}

// Starts at the bottom pole, and t follows the angle, not the height as in smoothProfile. With 18
// stacks, i = 9 is the equator: normal (1, 0), y about 0, t = 0.5. stacks must be above zero.
std::vector<ProfilePoint> sphereProfile(float radius, int stacks) {
  std::vector<ProfilePoint> p;
  for (int i = 0; i <= stacks; ++i) {
    const float phi = std::numbers::pi_v<float> * float(i) / float(stacks);
    const float nr = std::sin(phi);
    const float ny = -std::cos(phi);
    p.push_back({radius * nr, radius * ny, nr, ny, float(i) / float(stacks)});
  }
  return p;
}

void addDisc(ModelBuilder& b, float radius, float y, int segments) {
  auto at = [&](float r, int j) {
    const float a = 2.0f * std::numbers::pi_v<float> * float(j) / float(segments);
    const float x = r * std::sin(a);
    const float z = r * std::cos(a);
    return Corner{{x, y, z}, {0.0f, 1.0f, 0.0f}, 0.5f + 0.5f * x / radius, 0.5f + 0.5f * z / radius};
  };
  // Two rings, so the soft edge is not interpolated across the whole disc in one triangle.
  const float inner = 0.5f * radius;
  for (int j = 0; j < segments; ++j) {
    // At radius 0 the angle drops out, so these triangles all meet in one shared centre vertex.
    // With the outer ring's quads, 32 segments make 32 + 64 = 96 triangles.
    b.addTriangle(at(0.0f, j), at(inner, j), at(inner, j + 1));
    b.addQuad(at(inner, j), at(radius, j), at(radius, j + 1), at(inner, j + 1));
  }
}

void addPanel(ModelBuilder& b, const Vec3& a, const Vec3& bCorner, const Vec3& c, const Vec3& d, const Vec3& normal,
              int nu, int nv, const std::function<std::array<float, 2>(const Vec3&)>& uv) {
  auto lerp = [](const Vec3& p, const Vec3& q, float f) {
    return Vec3{p[0] + (q[0] - p[0]) * f, p[1] + (q[1] - p[1]) * f, p[2] + (q[2] - p[2]) * f};
  };
  auto point = [&](int i, int j) {
    const float u = float(i) / float(nu);
    const float v = float(j) / float(nv);
    // u runs from a to bCorner and v from a to d. uv receives the resulting position, not u and v,
    // so a texture can be laid out in model units across several panels.
    const Vec3 p = lerp(lerp(a, bCorner, u), lerp(d, c, u), v);
    const auto st = uv(p);
    return Corner{p, normal, st[0], st[1]};
  };
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) b.addQuad(point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1));
}

}  // namespace lanivox::modelgen
